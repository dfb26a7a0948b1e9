// picturon: the desktop program.
#include "DataFolders.h"
#include "MainWindow.h"
#include "RasterMemory.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Picturon");
    // The desktop's menu entry, whose icon the window then shows.
    QGuiApplication::setDesktopFileName("de.morbel.Picturon");
    picturon::PrepareMemoryForPictures();

    picturon::RunFolders folders{picturon::DataFolderEnvironment::FromProcess(), std::nullopt,
                                 picturon::ResourceFolder(picturon::ProgramFolder())};
    // --data-dir DIR works on another data folder, as picturon-cli does; a gallery data
    // file given (one opened in the file manager) is imported.
    const QStringList args = QApplication::arguments();
    QString dataFile;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size())
            folders.DataFolderOverride = args[++i].toStdString();
        else if (dataFile.isEmpty() && !args[i].startsWith("-"))
            dataFile = args[i];
    }

    picturon::ui::MainWindow window(std::move(folders));
    if (!window.Start())
        return 1;
    window.show();
    if (!dataFile.isEmpty())
        window.OpenDataFile(dataFile.toStdString());
    return QApplication::exec();
}
