// picturon: the desktop program.
#include "DataFolders.h"
#include "MainWindow.h"
#include "RasterMemory.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Picturon");
    picturon::PrepareMemoryForPictures();

    picturon::RunFolders folders{picturon::DataFolderEnvironment::FromProcess(), std::nullopt,
                                 picturon::ResourceFolder(picturon::ProgramFolder())};
    // --data-dir DIR works on another data folder, as picturon-cli does.
    const QStringList args = QApplication::arguments();
    if (const auto at = args.indexOf("--data-dir"); at > 0 && at + 1 < args.size())
        folders.DataFolderOverride = args[at + 1].toStdString();

    picturon::ui::MainWindow window(std::move(folders));
    window.Start();
    window.show();
    return QApplication::exec();
}
