#include "Icons.h"

#include "look/ClassicColors.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace picturon::ui {

namespace {

// The icons' drawing colour as the set's files give it.
const QByteArray IconText = "#232629";

// Draws an icon of the set in the text colour of the windows' colours now in use, so it
// shows on a dark background too. The Classic look draws the files as they are.
class ColoredIconEngine : public QIconEngine {
public:
    explicit ColoredIconEngine(QString file) : File_(std::move(file)), Plain_(File_) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(
            rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (ClassicLook())
            return Plain_.pixmap(size, mode, state);
        const QPalette palette = QGuiApplication::palette();
        const QColor color = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        if (Svg_.isEmpty()) {
            QFile file(File_);
            if (file.open(QIODevice::ReadOnly))
                Svg_ = file.readAll();
        }
        QByteArray svg = Svg_;
        svg.replace(IconText, color.name().toLatin1());
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        QSvgRenderer renderer(svg);
        QPainter painter(&drawn);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new ColoredIconEngine(File_); }

private:
    QString File_;
    QIcon Plain_;
    QByteArray Svg_;
};

} // namespace

QIcon ProgramIcon(const QString& name) {
    return QIcon(new ColoredIconEngine(":/icons/" + name + ".svg"));
}

} // namespace picturon::ui
