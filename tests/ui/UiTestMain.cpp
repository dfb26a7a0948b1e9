// The tests' QApplication on the offscreen platform, with a watchdog for dialogs that
// no test answers: such a dialog fails the running test with its texts and is closed,
// so a surprise shows up as a message instead of a hanging test.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own settings, file dialog state and runtime files stay in a folder of this run,
    // so test processes running side by side share nothing.
    char folder[] = "/tmp/picturon-ui-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    qputenv("HOME", folder);
    qputenv("XDG_CONFIG_HOME", QByteArray(folder) + "/config");
    qputenv("XDG_RUNTIME_DIR", folder);
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);

    QWidget* waiting = nullptr;
    int ticks = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ticks = dialog && dialog == waiting ? ticks + 1 : 0;
        waiting = dialog;
        if (ticks < 30) // 15 seconds
            return;
        QString texts = dialog->windowTitle();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts += " | " + label->text();
        ADD_FAILURE() << "a dialog nobody answered: " << texts.toStdString();
        dialog->close();
        ticks = 0;
    });
    watchdog.start(500);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder);
    return result;
}
