#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Records the addresses the program asks the desktop to open, instead of opening them.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    OpenedLinks() {
        for (const char* scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~OpenedLinks() override {
        for (const char* scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList Urls;

public slots:
    void Open(const QUrl& url) { Urls << url.toString(); }

private:
    static constexpr const char* Schemes[] = {"http", "https", "mailto"};
};
