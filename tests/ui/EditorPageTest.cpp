/*
 * Drives the picture editor page of a main window that the fixture starts in English, sizes and
 * closes again. Helpers feed the page the way a user would: they drop files as a drag from a file
 * manager would, click cells and answer file dialogs. Other helpers read back what the page
 * produced: cell and big-picture pixmaps, thumbnails from the store and the gallery's texts. The
 * tests cover adding, texts across pages, cut, paste, delete and rotate, the keys, resizing,
 * import, the cell grid's growth and cancelling a batch. Cell numbers start at 1, and picture
 * numbers in the texts count on across pages.
 */
#include "Editor.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "MainWindowHarness.h"
#include "MegaIni.h"
#include "PictureImage.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace picturon;
using namespace picturon::ui;
namespace fs = std::filesystem;

namespace {

class EditorPageTest : public testing::Test, public MainWindowHarness {
protected:
    // window is declared before page, so it is built first and page can refer into its Pictures
    // page; processEvents lets the 640 x 480 layout take effect before any test runs.
    EditorPageTest() : window(FirstStart("English")), page(window->Pictures()) {
        window->resize(640, 480);
        QApplication::processEvents();
    }
    // Closes the window while page still refers into it, before the members are destroyed.
    ~EditorPageTest() override { Close(*window); }

    // Files dropped from a file manager onto the main window, or onto one of its parts.
    void Drop(const std::vector<fs::path>& files, QWidget* target = nullptr) {
        // The mime data lives on the stack; both events are sent synchronously, so it outlives
        // them.
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
        data.setUrls(urls);
        // The enter event goes first, as in a real drag, so the target can accept the drag before
        // the drop. The point lies inside the window the fixture sizes.
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target ? target : window.get(), &enter);
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target ? target : window.get(), &drop);
        // Waits until the batch has been added, so checks after Drop see every stored picture.
        WaitWhileAdding(*window);
    }

    // Writes a generated photo of the given size under the harness directory and returns its path.
    fs::path Photo(const std::string& name, int width, int height) {
        const fs::path file = dir / name;
        fixtures::WritePhoto(file.string(), width, height);
        return file;
    }

    void ClickCell(int cell) {
        QTest::mouseClick(page.Cells[static_cast<std::size_t>(cell)], Qt::LeftButton);
    }

    // An empty cell has a null pixmap; a cell with a damaged thumbnail has one too, and shows text
    // instead.
    bool CellShowsPicture(int cell) const {
        return !page.Cells[static_cast<std::size_t>(cell)]->pixmap().isNull();
    }

    QSize BigPicture() const { return page.Big->pixmap().size(); }

    // Decodes the stored JPEG thumbnail of the open gallery's picture. It converts to the same
    // format as CellImage, so the two compare pixel for pixel.
    QImage StoredThumb(int number) {
        auto& state = window->Run().State();
        return JpegToQImage(state.Store().SelectPicture(state.GalleryId, number)->Thumb)
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage CellImage(int cell) const {
        return page.Cells[static_cast<std::size_t>(cell)]->pixmap().toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    // Maps a widget into Panel coordinates, so rectangles of widgets with different parents can be
    // compared.
    QRect InPanel(const QWidget* widget) const {
        return {widget->mapTo(page.Panel, QPoint(0, 0)), widget->size()};
    }

    // Waits until the cells' worker has made what they want.
    void WaitForPreviews() {
        // Allows up to 20 seconds; events posted as the worker finishes are then handled before
        // the checks read the cells.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.MakingPreviews(); }, 20000));
        QApplication::processEvents();
    }

    // The gallery's texts, with one section per picture such as Pic2, read back to see what the
    // page saved.
    TMegaIni& Texts() { return window->Run().State().GalleryIni; }

    std::unique_ptr<MainWindow> window;
    EditorPage& page;
};

} // namespace

TEST_F(EditorPageTest, DroppedPicturesAreShownAndTheirTextsKeptAcrossPages) {
    // The name is typed into the input dialog the drop opens.
    TypeIntoNextInput("Lake trip"); // no gallery open: the drop starts one
    Drop({Photo("Harbour.jpg", 400, 300), Photo("Dune.png", 200, 300), Photo("Pier.jpg", 90, 60),
          dir / "notes.txt"});
    EXPECT_TRUE(window->PagePanel(Page::MainGallery)->isVisible());
    // A title comes from the file name without its extension, as with Harbour.
    EXPECT_EQ(window->TitleBar()->text(), "Lake trip");
    for (int cell = 1; cell <= 3; ++cell)
        EXPECT_TRUE(CellShowsPicture(cell)) << cell;
    EXPECT_FALSE(CellShowsPicture(4));
    EXPECT_EQ(page.Title1->text(), "Harbour"); // cell 1 selected after a batch
    EXPECT_TRUE(page.RunGallery->isEnabled());
    EXPECT_TRUE(page.DelPic->isEnabled());
    EXPECT_EQ(page.Progress->value(), 100);
    EXPECT_LE(BigPicture().width(), page.BigPanel->width());
    Screenshot(*window, "editor");

    ClickCell(2);
    EXPECT_EQ(page.Title1->text(), "Dune");
    EXPECT_NEAR(BigPicture().width() / double(BigPicture().height()), 2 / 3.0, 0.01); // upright
    page.Title1->setText("Dune at dusk");
    page.Description1->setPlainText("Sand\nWind, and more");
    page.Languages->setCurrentIndex(1);
    page.Title2->setText("Düne");
    EXPECT_TRUE(page.SavePicAttr->isEnabled());

    // Another page: the texts typed are kept first.
    page.AddPage->click();
    EXPECT_TRUE(page.PageButtons[2]->isVisible());
    page.PageButtons[2]->click();
    EXPECT_FALSE(CellShowsPicture(1));
    EXPECT_EQ(page.Title1->text(), "");
    EXPECT_FALSE(page.DelPic->isEnabled());
    // Switching pages saved the texts into section Pic2, for cell 2 on page 1. The description is
    // stored as one entry per line, and the second language tab's title goes to Title2.
    EXPECT_EQ(Texts().ReadString("Pic2", "Title1", ""), "Dune at dusk");
    EXPECT_EQ(Texts().ReadStrings("Pic2", "Description1"),
              (std::vector<std::string>{"Sand", "Wind, and more"}));
    EXPECT_EQ(Texts().ReadString("Pic2", "Title2", ""), "Düne");

    page.PageButtons[1]->click();
    ClickCell(2);
    EXPECT_EQ(page.Title1->text(), "Dune at dusk");
    EXPECT_EQ(page.Description1->toPlainText(), "Sand\nWind, and more");
    EXPECT_EQ(page.Languages->currentIndex(), 1); // clicking a cell keeps the tab

    // A description is the paragraphs typed, however the field wraps them; Ctrl+S saves.
    page.Languages->setCurrentIndex(0);
    // Twelve "word " pieces repeated eight times make 480 characters, long enough to wrap. Yet
    // ReadStrings still yields one entry per typed paragraph.
    const QString paragraph = QString(12, ' ').replace(" ", "word ").repeated(8);
    page.Description1->setPlainText(paragraph + "\nsecond paragraph");
    QApplication::processEvents();
    // The Ctrl+S shortcut only reaches an active window, so the test waits for activation before
    // pressing it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page.Description1->setFocus();
    QTest::keyClick(page.Description1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Texts().ReadStrings("Pic2", "Description1"),
              (std::vector<std::string>{paragraph.toStdString(), "second paragraph"}));

    // The galleries page previews the pictures with their thumbnails.
    window->MenuButton(0)->click();
    // Selecting the first gallery fills PicList with one row per picture: three here, as the text
    // file added none. Column 1 holds the second language's title.
    auto* galleries = window->Galleries().Projects;
    galleries->clearSelection();
    galleries->topLevelItem(0)->setSelected(true);
    auto* preview = window->Galleries().PicList;
    ASSERT_EQ(preview->topLevelItemCount(), 3);
    EXPECT_EQ(preview->topLevelItem(1)->text(0), "Dune at dusk");
    EXPECT_EQ(preview->topLevelItem(1)->text(1), "Düne");
    EXPECT_FALSE(preview->topLevelItem(0)->icon(0).isNull());
}

TEST_F(EditorPageTest, TheOpenDialogAddsTheChosenFilesFromTheCellDoubleClicked) {
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    // A file dropped on a text field is a picture too, not a path to type in.
    ClickCell(7);
    Drop({Photo("Dropped.jpg", 60, 40)}, page.Description1->viewport());
    EXPECT_TRUE(CellShowsPicture(7));
    EXPECT_EQ(page.Description1->toPlainText(), "");

    const auto first = Photo("First.jpg", 120, 90);
    const auto second = Photo("Second.png", 90, 120);
    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
        // The dialog must allow several existing files. The two quoted names are typed into its
        // name field, and accept is invoked as a slot, as the OK button would.
        files->setDirectory(QString::fromStdString(dir.Path().string()));
        files->findChild<QLineEdit*>("fileNameEdit")->setText("\"First.jpg\" \"Second.png\"");
        QMetaObject::invokeMethod(files, "accept");
    });
    // The chosen files fill cells from the one double-clicked: First goes to 4 and Second to 5, so
    // cell 3 stays empty and Pic5 is titled Second.
    QTest::mouseDClick(page.Cells[4], Qt::LeftButton);
    WaitWhileAdding(*window);
    EXPECT_TRUE(CellShowsPicture(4));
    EXPECT_TRUE(CellShowsPicture(5));
    EXPECT_FALSE(CellShowsPicture(3));
    EXPECT_EQ(Texts().ReadString("Pic5", "Title1", ""), "Second");
}

TEST_F(EditorPageTest, PictureButtonsDeleteCutPasteAndRotate) {
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    Drop({Photo("Harbour.jpg", 400, 300), Photo("Pier.jpg", 90, 60)});

    ClickCell(1);
    // 400 x 300 is wider than tall; one turn right makes it taller than wide.
    EXPECT_GT(BigPicture().width(), BigPicture().height()); // 400 x 300
    page.RotateRight->click();
    const QSize rotated = BigPicture();
    EXPECT_LT(rotated.width(), rotated.height());
    EXPECT_EQ(page.Title1->text(), "Harbour");
    // The keys of image viewers turn it too, and the hints name them.
    page.Thumbs->setFocus();
    // Ctrl+Shift+R turns left, undoing the turn, and Ctrl+R turns right again, back to the same
    // size.
    QTest::keyClick(page.Thumbs, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GT(BigPicture().width(), BigPicture().height());
    QTest::keyClick(page.Thumbs, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(BigPicture(), rotated);
    EXPECT_TRUE(page.RotateLeft->toolTip().endsWith("(Ctrl+Shift+R)"));

    // Cut on page 1, paste on page 2.
    page.CutPic->click();
    EXPECT_FALSE(CellShowsPicture(1));
    EXPECT_TRUE(page.PastePic->isEnabled());
    page.AddPage->click();
    page.PageButtons[2]->click();
    ClickCell(5);
    page.PastePic->click();
    EXPECT_TRUE(CellShowsPicture(5));
    EXPECT_EQ(page.Title1->text(), "Harbour");
    EXPECT_EQ(BigPicture(), rotated);
    // With twelve cells per page at this size, cell 5 of page 2 is picture (2 - 1) * 12 + 5 = 17.
    EXPECT_EQ(Texts().ReadString("Pic17", "Title1", ""), "Harbour");

    // Delete asks first; No keeps the picture.
    AnswerNextQuestion("No");
    page.DelPic->click();
    // Answering No keeps both the picture and its texts.
    EXPECT_TRUE(CellShowsPicture(5));
    page.Thumbs->setFocus();
    AnswerNextQuestion("Yes");
    // The Delete key deletes like the button, after the same question, and clears Pic17's texts.
    QTest::keyClick(page.Thumbs, Qt::Key_Delete);
    EXPECT_FALSE(CellShowsPicture(5));
    EXPECT_EQ(Texts().ReadString("Pic17", "Title1", ""), "");

    // The arrow keys walk the cells: right is the next number, down two further.
    page.PageButtons[1]->click();
    page.Thumbs->setFocus();
    // Two columns at this size: right goes from 1 to 2, and down adds two, from 2 to 4.
    QTest::keyClick(page.Thumbs, Qt::Key_Right);
    EXPECT_EQ(window->PictureEditor().SelectedThumb(), 2);
    EXPECT_EQ(page.Title1->text(), "Pier");
    QTest::keyClick(page.Thumbs, Qt::Key_Down);
    EXPECT_EQ(window->PictureEditor().SelectedThumb(), 4);

    // The last page goes, after a yes.
    page.PageButtons[2]->click();
    EXPECT_TRUE(page.RemovePage->isEnabled());
    AnswerNextQuestion("Yes");
    page.RemovePage->click();
    EXPECT_FALSE(page.PageButtons[2]->isVisible());
    // Once page 2 is removed, page 1 becomes current, and its button is bold.
    EXPECT_TRUE(page.PageButtons[1]->font().bold());
}

TEST_F(EditorPageTest, ResizingShowsThePictureAnewAndAnImportShowsItsFirstPage) {
    // The window is made large before the drop, so the big picture starts large and the later
    // shrink is visible.
    window->resize(1000, 700);
    QApplication::processEvents();
    TypeIntoNextInput("Lake trip");
    Drop({Photo("Wide.jpg", 1600, 400)});
    const QSize large = BigPicture();
    window->resize(640, 480);
    // The window system may deliver the new size a little later on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return BigPicture().width() < large.width(); }));
    EXPECT_LE(BigPicture().width(), page.BigPanel->width());

    const std::string picture = EncodeJpeg(fixtures::Pattern(120, 90), 80);
    // A gallery file with LastPage=2 and one picture section holding a title and the JPEG as
    // encoded text. After import, the page 2 button is visible and cell 1 shows Snow.
    fixtures::WriteBytes(dir / "Winter.gdf", "[General]\r\nLastPage=2\r\n[Pic1]\r\nTitle1=Snow\r\n"
                                             "Pic=" +
                                                 TMegaIni::EncodeBinaryText(picture) + "\r\n");
    WhenDialogOpens([this](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        // Any other dialog is recorded as a failure and closed, so the blocking Import click
        // returns instead of waiting.
        if (!files) {
            ADD_FAILURE() << "not the file dialog: " << dialog->windowTitle().toStdString();
            dialog->close();
            return;
        }
        files->selectFile(QString::fromStdString((dir / "Winter.gdf").string()));
        QMetaObject::invokeMethod(files, "accept");
    });
    window->Options().Import->click();
    WaitWhileAdding(*window);
    EXPECT_TRUE(window->PagePanel(Page::MainGallery)->isVisible());
    EXPECT_EQ(window->TitleBar()->text(), "Winter");
    EXPECT_TRUE(CellShowsPicture(1));
    EXPECT_EQ(page.Title1->text(), "Snow");
    EXPECT_TRUE(page.PageButtons[2]->isVisible());
    EXPECT_EQ(window->Options().ImportProgress->value(), 72);
}

namespace {

// How far apart two pictures' colours are on average (0 to 255); 255 for different sizes.
double MeanDifference(const QImage& a, const QImage& b) {
    // Differing sizes give the maximum, so any less-than check fails.
    if (a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    // Averaged over every channel of every pixel. For example, one pixel of (0, 0, 0) against (30,
    // 60, 90) sums to 180, divided by 3 gives 60.
    return sum / (3.0 * x.width() * x.height());
}

// Whether a picture of across x down proportions fills a cell of pixels, give or take a
// pixel of rounding.
testing::AssertionResult Fills(int pixels, QSize size, int across, int down) {
    // across and down are in quarters of the cell. Fills(96, size, 4, 3) expects 96 x 72 within a
    // pixel, and (3, 4) expects 72 x 96. Integer division rounds 150 * 3 / 4 down to 112, and the
    // one-pixel slack covers rounding either way.
    if (std::abs(size.width() - pixels * across / 4) <= 1 &&
        std::abs(size.height() - pixels * down / 4) <= 1 && size.width() <= pixels &&
        size.height() <= pixels)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << size.width() << " x " << size.height() << " in " << pixels;
}

} // namespace

// The cells grow with the window and are drawn from the stored picture at the screen's own
// pixels; at the smallest window they are today's 48-pixel cells in two columns.
TEST_F(EditorPageTest, TheCellsGrowWithTheWindowAndDrawTheStoredPicture) {
    const qreal ratio = page.Thumbs->devicePixelRatioF();
    // Under a forced scale factor of 2 the cells must see that ratio, or the device-pixel checks
    // below would test nothing.
    if (qgetenv("QT_SCALE_FACTOR") == "2") {
        EXPECT_EQ(ratio, 2);
    }
    TypeIntoNextInput("Detail");
    // Fine detail that a 48-pixel thumbnail cannot hold.
    const fs::path file = Photo("Detail.jpg", 1200, 900);
    Drop({file, Photo("Second.jpg", 300, 400)});

    EXPECT_EQ(page.Left->width(), 128);
    EXPECT_EQ(page.Selection->size(), QSize(52, 52));
    // Two columns at a 56-pixel pitch: cell n sits at x 4 + (n - 1) % 2 * 56 and y 4 + (n - 1) / 2
    // * 56, so cell 3 is at (4, 60).
    for (int cell = 1; cell <= 12; ++cell)
        EXPECT_EQ(page.CellFrames[static_cast<std::size_t>(cell)]->geometry(),
                  QRect(4 + (cell - 1) % 2 * 56, 4 + (cell - 1) / 2 * 56, 48, 48))
            << cell;
    // The 52 x 52 selection frame sits 2 pixels outside cell 1's 48-pixel frame on each side.
    EXPECT_EQ(page.Selection->pos(), QPoint(2, 2));
    WaitForPreviews();
    // At the screen's own pixels the cells show the thumbnails themselves, pixel for pixel.
    if (ratio == 1) {
        EXPECT_EQ(CellImage(1), StoredThumb(1));
    } else {
        // At ratio 2 a 48-pixel cell holds 96 device pixels, and the 4:3 photo fills them as 96 x
        // 72.
        EXPECT_TRUE(Fills(96, page.Cells[1]->pixmap().size(), 4, 3));
    }

    window->resize(1280, 800);
    // Waits until the grid has grown to at least 150 pixels per cell, since the resize is applied
    // asynchronously.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.Grid().cell >= 150; }));
    QApplication::processEvents();
    Screenshot(*window, "editor-large");
    const CellGrid& grid = page.Grid();
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(page.CellFrames[12]->size(), QSize(grid.cell, grid.cell));
    const QRect cells = InPanel(page.Thumbs);
    EXPECT_TRUE(page.Panel->rect().contains(cells));
    EXPECT_FALSE(cells.intersects(InPanel(page.BigPanel)));
    EXPECT_FALSE(cells.intersects(InPanel(page.Right)));
    EXPECT_FALSE(InPanel(page.Left).intersects(InPanel(page.Languages)));
    EXPECT_GE(page.Languages->width(), 390); // the texts keep a readable width
    EXPECT_EQ(InPanel(page.Selection).topLeft(),
              InPanel(page.CellFrames[1]).topLeft() - QPoint(2, 2));

    // Made from the picture at the cell's own pixels, not the thumbnail grown.
    WaitForPreviews();
    // Device pixels of one cell; for example, a 150-pixel cell at ratio 2 holds 300.
    const int pixels = static_cast<int>(grid.cell * ratio);
    const QImage shown = page.Cells[1]->pixmap().toImage();
    ASSERT_TRUE(Fills(pixels, shown.size(), 4, 3));
    EXPECT_EQ(page.Cells[1]->pixmap().devicePixelRatio(), ratio);
    TJPEGImage picture;
    picture.LoadFromFile(file);
    const QImage fromPicture = ToQImage(picture.ShrunkTo(shown.width(), shown.height()));
    const QImage grownThumb =
        StoredThumb(1).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Close to the photo shrunk straight to the shown size, and far from the thumbnail scaled up
    // to it, so the cell was drawn from the stored photo.
    EXPECT_LT(MeanDifference(shown, fromPicture), 2);
    EXPECT_GT(MeanDifference(shown, grownThumb), 20);
    // The 300 x 400 second photo fills the cell upright, as 3 by 4.
    EXPECT_TRUE(Fills(pixels, page.Cells[2]->pixmap().size(), 3, 4));

    // A turned picture shows turned.
    ClickCell(1);
    page.RotateRight->click();
    WaitForPreviews();
    EXPECT_TRUE(Fills(pixels, page.Cells[1]->pixmap().size(), 3, 4));

    // A damaged thumbnail keeps its mark at any size.
    window->Run().State().Store().StorePictureBlobs(window->Run().State().GalleryId, 2,
                                                    fixtures::ReadBytes(file.string()), "damaged");
    // Showing page 1 again makes the cells read the store anew, so the damaged thumbnail is picked
    // up: it shows '!' and no pixmap.
    page.PageButtons[1]->click();
    WaitForPreviews();
    EXPECT_TRUE(page.Cells[2]->text().contains('!'));
    EXPECT_TRUE(page.Cells[2]->pixmap().isNull());

    // The arrow keys walk the grid's rows of three.
    page.Thumbs->setFocus();
    // With rows of three, down adds three and up subtracts three; up from the top row stays on
    // cell 1.
    const std::pair<Qt::Key, int> walk[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Down, 5}, {Qt::Key_Down, 8}, {Qt::Key_Left, 7},
        {Qt::Key_Up, 4},    {Qt::Key_Up, 1},   {Qt::Key_Up, 1}};
    for (const auto& [key, cell] : walk) {
        QTest::keyClick(page.Thumbs, key);
        EXPECT_EQ(window->PictureEditor().SelectedThumb(), cell);
    }
    EXPECT_EQ(InPanel(page.Selection).topLeft(),
              InPanel(page.CellFrames[1]).topLeft() - QPoint(2, 2));

    // Back at the smallest window the cells are today's again.
    window->resize(640, 480);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.Grid().cell == 48; }));
    // Back at two 48-pixel columns, cell 3 starts the second row at (4, 60).
    EXPECT_EQ(page.CellFrames[3]->geometry(), QRect(4, 60, 48, 48));
    WaitForPreviews();
    if (ratio == 1) {
        // The stored thumbnail was turned too, so the cell still matches it pixel for pixel.
        EXPECT_EQ(CellImage(1), StoredThumb(1)); // the turned one
    }
}

TEST(PictureFilterTest, TheOpenDialogShowsEveryPictureFileInAnyLetterCase) {
    const QString filter = EditorPage::PictureFilter();
    // The wildcard patterns are taken from between the first '(' and the final character, which
    // chopped(1) drops, split on spaces. QDir::match then compares names against them without
    // regard to case.
    const QStringList patterns =
        filter.mid(filter.indexOf('(') + 1).chopped(1).split(' ', Qt::SkipEmptyParts);
    for (const char* name : {"PHOTO.JPEG", "photo.jpeg", "a.jpg", "b.Png", "c.BMP", "d.gif"})
        EXPECT_TRUE(QDir::match(patterns, name)) << name;
    for (const char* name : {"notes.txt", "photo.jpg.txt", "jpg"})
        EXPECT_FALSE(QDir::match(patterns, name)) << name;
}

TEST_F(EditorPageTest, AddingRunsOffTheWindowAndCancelKeepsWhatWasStored) {
    TypeIntoNextInput("Lake trip");
    window->Galleries().NewGallery->click();
    std::vector<fs::path> photos;
    for (int i = 1; i <= 6; ++i)
        photos.push_back(Photo("Photo " + std::to_string(i) + ".jpg", 1600, 1200));
    // Cancel is pressed as soon as the first picture is stored.
    QString shown;
    bool lockedWhileAdding = false;
    // Runs on each progress change; the guard makes it act once, on the first text starting with
    // "1 of". It records that the cells and Import are disabled during adding, then presses
    // Cancel.
    const auto connection = QObject::connect(page.Progress, &QProgressBar::valueChanged, [&] {
        if (!shown.isEmpty() || !page.Progress->text().startsWith("1 of"))
            return;
        shown = page.Progress->text();
        lockedWhileAdding = !page.Thumbs->isEnabled() && !window->Options().Import->isEnabled();
        page.CancelAdd->click();
    });
    Drop(photos);
    // Disconnected before the next batch, which would otherwise be cancelled too; the handler also
    // refers to locals.
    QObject::disconnect(connection);
    EXPECT_EQ(shown, "1 of 6");
    EXPECT_TRUE(lockedWhileAdding);
    EXPECT_TRUE(CellShowsPicture(1));
    EXPECT_FALSE(CellShowsPicture(2));
    EXPECT_EQ(Texts().ReadString("Pic1", "Title1", ""), "Photo 1");
    // Only the first picture was stored, and its texts were kept.
    EXPECT_EQ(window->Run().State().Store().PictureCount(window->Run().State().GalleryId), 1);
    EXPECT_FALSE(page.CancelAdd->isVisible());
    EXPECT_TRUE(page.Thumbs->isEnabled());

    // The next batch runs to its end.
    Drop({photos[4], photos[5]});
    EXPECT_TRUE(CellShowsPicture(2));
    EXPECT_TRUE(CellShowsPicture(3));
}
