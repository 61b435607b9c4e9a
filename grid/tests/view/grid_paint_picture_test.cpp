// Picture cells as a shown grid paints them: which colour drops out as
// transparent, and the selection overlay over a picture.
#include "ShownGridPixels.h"

#include "grid/foundation/GridCommonVariant.h"
#include "grid/foundation/ImageList.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"

#include <algorithm>
#include <memory>
#include "platform/gui/Colors.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Variant.h"
#include <gtest/gtest.h>

using namespace grid;

namespace {

// 16 x 16: a red ground with a blue 8 x 8 square in the middle.
std::unique_ptr<TBitmap> RedWithBlueSquare() {
    // The blue square covers pixels 4 to 11 on each axis, which is 64 of the 256 pixels. The red
    // ring around it is the part a transparent colour of clRed drops out, while the blue always
    // stays.
    auto B = std::make_unique<TBitmap>();
    B->SetSize(16, 16);
    B->Canvas()->Brush()->SetColor(clRed);
    B->Canvas()->FillRect(Rect(0, 0, 16, 16));
    B->Canvas()->Brush()->SetColor(clBlue);
    B->Canvas()->FillRect(Rect(4, 4, 12, 12));
    return B;
}

// Each looping test rebuilds its grid with ShowPictureGrid and deletes Form at the end of a case.
// The Bitmap member is shared by all cases and has its transparency flags set again before each
// use.
class CellPicture : public ShownGridPixels {
protected:
    // The white ground makes dropped-out pixels show white. With stretch and shrink off and
    // centring on, the 16 x 16 picture keeps its own size in the middle of its cell.
    void ShowPictureGrid() {
        ShowFocused(3, 3);
        Grid->GridCols()->Item(1)->SetControlType(ctPicture);
        Grid->SetColor(clWhite);
        Grid->SetStretchPicture(false);
        Grid->SetShrinkPicture(false);
        Grid->SetCenterPicture(true);
    }
    // List is made on the first call and handed to the grid. A case that deletes Form sets List
    // back to null, so the next call builds a new list for the new grid.
    TgxImage* AddImage(const AnsiString& Name, bool Transparent) {
        if (!List) {
            List = new TgxImageList(Form);
            Grid->SetImageList(List);
        }
        TgxImage* Image = List->GetImageCollection()->Add();
        // This is a fresh bitmap, not the fixture's Bitmap, so the image item's transparency is
        // set on the item alone and no other case's flags reach it.
        auto Bitmap = RedWithBlueSquare();
        Image->SetBitmap(Bitmap.get());
        Image->SetRefName(Name);
        Image->SetTransparent(Transparent);
        // The transparent colour is named only for a transparent item, so an opaque item carries
        // no colour at all.
        if (Transparent) Image->SetTransparentColor(clRed);
        return Image;
    }
    // Cell (1,1) lies in column 1, the only picture column ShowPictureGrid sets up.
    TRect PictureCell() { return Grid->CellRect(1, 1); }

    // This stays null until AddImage needs a list.
    TgxImageList* List = nullptr;
    std::unique_ptr<TBitmap> Bitmap = RedWithBlueSquare();
};

// Where the colour a picture drops out comes from, and what it leaves in
// the grid's own TransparentColor.
TEST_F(CellPicture, TransparentColourComesFromTheRightSource) {
    // These are the three places a dropped-out colour can come from: the bitmap itself, an
    // image-list item named by the cell value, or the OnGetDrawInfo handler.
    enum Source { BareBitmap, ImageItem, DrawInfo };
    struct Case {
        const char* Name;
        Source From;
        bool PictureTransparent; // the bitmap's flag, or the image item's
        TColor GridColour;       // the grid's TransparentColor set beforehand
        bool RedShows;
        TColor GridColourAfter;
    };
    // For example, the third row has a bare transparent bitmap and no grid colour. Red must
    // vanish, and afterwards the grid's TransparentColor reads clRed. The fifth row drops red too,
    // but through the image item, and leaves the grid at clNone.
    const Case Cases[] = {
        {"opaque bitmap", BareBitmap, false, clNone, true, clNone},
        {"opaque bitmap, grid colour", BareBitmap, false, clRed, false, clRed},
        {"transparent bitmap hands its colour to the grid", BareBitmap, true, clNone, false, clRed},
        {"opaque image item", ImageItem, false, clNone, true, clNone},
        {"transparent image item keeps its colour", ImageItem, true, clNone, false, clNone},
        {"draw-info colour", DrawInfo, false, clNone, false, clNone},
    };
    // Every case gets its own grid, so a TransparentColor written by one case cannot leak into the
    // next.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowPictureGrid();
        // The grid colour is set before the cell gets its value, so the cell is first painted with
        // it in place.
        Grid->SetTransparentColor(C.GridColour);
        if (C.From == ImageItem) {
            AddImage("pic", C.PictureTransparent);
            Grid->SetCellValue(1, 1, Variant(AnsiString("pic")));
        } else {
            // In the DrawInfo case PictureTransparent is false, so the bitmap is opaque and red
            // can only drop out through the draw-info colour.
            Bitmap->SetTransparentColor(clRed);
            Bitmap->SetTransparent(C.PictureTransparent);
            Grid->SetCellValue(1, 1, BitmapToVariant(Bitmap.get()));
        }
        if (C.From == DrawInfo)
            Grid->OnGetDrawInfo = [](TObject*, int DataCol, int DataRow, TgxDrawInfo& Info) {
                if (DataCol == 1 && DataRow == 1) Info.TransparentColor = clRed;
            };
        Grid->Invalidate();
        Settle();
        Shot();
        // Blue is never named as transparent, so it must show in every case. That proves the
        // picture was drawn at all, whatever happened to the red.
        EXPECT_EQ(CountOf(PictureCell(), clRed) > 0, C.RedShows);
        EXPECT_GT(CountOf(PictureCell(), clBlue), 0);
        // This checks whether painting wrote the picture's colour back into the grid's own
        // setting.
        EXPECT_EQ(Grid->TransparentColor(), C.GridColourAfter);
        // Deleting Form drops the grid and the list built for it, so the list pointer is cleared
        // as well.
        delete Form;
        Form = nullptr;
        List = nullptr;
    }
}

// A picture cell the application loads with a value that is no picture
// (a number, say) is painted empty; the paint goes on.
TEST_F(CellPicture, LoadedValueThatIsNoPicturePaintsEmpty) {
    ShowPictureGrid();
    // Two images make the grid's image list non-empty, so an empty cell cannot be put down to
    // having no list.
    AddImage("first", false);
    AddImage("second", false);
    // This runs on every load of (1,1) and swaps the value for the integer 1.
    Grid->OnCellLoaded = [](TObject*, int DataCol, int DataRow, Variant& Value) {
        if (DataCol == 1 && DataRow == 1) Value = Variant(1);
    };
    AnsiString Reported;
    // An error caught inside the paint loop and reported through Application would not reach
    // EXPECT_NO_THROW. Capturing its message lets the check below fail on it.
    Application->OnException = [&](TObject*, const Exception& E) { Reported = E.Message; };
    Grid->Invalidate();
    EXPECT_NO_THROW(Settle());
    Shot();
    // The handler captures Reported by reference, so it is unhooked before that local goes away.
    Application->OnException = nullptr;
    EXPECT_EQ(Reported, "");
    const TRect R = PictureCell();
    // Every pixel of the cell must be the white ground, so neither the red nor the blue of either
    // image may appear.
    EXPECT_EQ(CountOf(R, clWhite), (R.Right - R.Left) * (R.Bottom - R.Top));
}

// A selected picture with a selection colour gets the checkered overlay:
// the colour on every other pixel, the picture between.
TEST_F(CellPicture, SelectedPictureShowsCheckeredSelectionColour) {
    ShowPictureGrid();
    // With stretch and shrink on and centring off, the picture fills the whole cell, so every
    // pixel not under the checker should be red or blue.
    Grid->SetStretchPicture(true);
    Grid->SetShrinkPicture(true);
    Grid->SetCenterPicture(false);
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Grid->SetCellValue(1, 1, BitmapToVariant(Bitmap.get()));
    // The current cell moves to (2,2) so its focus painting stays off the picture cell.
    Grid->SetCol(2);
    Grid->SetRow(2);
    Grid->NewRowSelection(1, 1);
    Grid->Invalidate();
    Settle();
    Shot();
    const TRect R = PictureCell();
    const int Lime = CountOf(R, clLime);
    const int Cell = (R.Right - R.Left) * (R.Bottom - R.Top);
    // About half the cell should be lime. For a cell of 1000 pixels the count must lie strictly
    // between 333 and 666, which leaves room for edges and odd sizes.
    EXPECT_GT(Lime, Cell / 3);
    EXPECT_LT(Lime, Cell * 2 / 3);
    // The picture must show between the lime pixels, not the grid ground.
    EXPECT_GT(CountOf(R, clRed) + CountOf(R, clBlue), Cell / 3);
}


// What a picture cell shows around and instead of its picture.
TEST_F(CellPicture, PictureCellGroundAndNarrowCells) {
    // Screenshot pixels are concrete RGB values, while clBtnFace is a system colour, so it is
    // resolved before any comparison.
    const TColor Face = ColorToRGB(clBtnFace);
    struct Case {
        const char* Name;
        bool Is3D;
        int Width;       // of the picture column
        bool HasPicture; // else the cell is empty
        bool Selected;   // with a lime selection colour
        bool BlueShows;
        TColor Ground;    // the colour left of the centred picture
        bool LimeChecker; // about half the cell lime
    };
    // The empty, selected case has Ground clNone, which skips the ground-pixel check and looks
    // only at the lime checker.
    const Case Cases[] = {
        {"flat", false, 64, true, false, true, clWhite, false},
        {"raised: button face around the picture", true, 64, true, false, true, Face, false},
        {"too narrow for the picture", false, 4, true, false, false, clWhite, false},
        {"empty and selected: checker over the ground", false, 64, false, true, false, clNone,
         true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowPictureGrid();
        Grid->GridCols()->Item(1)->SetWidth(C.Width);
        Grid->GridCols()->Item(1)->SetIs3D(C.Is3D);
        Grid->SetSelectionType(sltColor);
        Grid->SetSelectionColor(clLime);
        // The red ring is dropped out in every case, which is why the test below expects no red at
        // all.
        Bitmap->SetTransparentColor(clRed);
        Bitmap->SetTransparent(true);
        if (C.HasPicture) Grid->SetCellValue(1, 1, BitmapToVariant(Bitmap.get()));
        if (C.Selected) Grid->NewRowSelection(1, 1);
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = PictureCell();
        const int Cell = (R.Right - R.Left) * (R.Bottom - R.Top);
        EXPECT_EQ(CountOf(R, clBlue) > 0, C.BlueShows);
        EXPECT_EQ(CountOf(R, clRed), 0);
        // In a 64-wide column the centred 16-wide picture starts about (64 - 16) / 2 = 24 pixels
        // in. A pixel 5 in from the left edge therefore shows the ground, not the picture.
        if (C.Ground != clNone) EXPECT_EQ(At(R.Left + 5, (R.Top + R.Bottom) / 2), C.Ground);
        const int Lime = CountOf(R, clLime);
        // Lime appears only in the selected case, and there about half the cell must be lime.
        if (C.LimeChecker) {
            EXPECT_GT(Lime, Cell / 3);
            EXPECT_LT(Lime, Cell * 2 / 3);
        } else {
            EXPECT_EQ(Lime, 0);
        }
        // This frees the grid so the next case's width and 3D setting start from a fresh column.
        delete Form;
        Form = nullptr;
    }
}


// The checker of selected picture cells lines up across cells, empty or
// not: the selection colour always falls on pixels of one parity.
TEST_F(CellPicture, SelectionCheckerLinesUpAcrossCells) {
    ShowPictureGrid();
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Bitmap->SetTransparentColor(clRed);
    Bitmap->SetTransparent(true);
    // Only row 3 holds a picture, so rows 1 and 2 test the checker over empty cells.
    Grid->SetCellValue(1, 3, BitmapToVariant(Bitmap.get()));
    Grid->NewRowSelection(1, 3);
    Grid->Invalidate();
    Settle();
    Shot();
    // Parities[0] counts lime pixels where X + Y is even and Parities[1] counts the odd ones. For
    // example, (10,4) counts as even and (10,5) as odd. If the checker is tied to window
    // coordinates, all lime lands in one bucket whichever cell painted it.
    int Parities[2] = {0, 0};
    for (int Row = 1; Row <= 3; ++Row) {
        const TRect R = Grid->CellRect(1, Row);
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (At(X, Y) == clLime) ++Parities[(X + Y) & 1];
    }
    // Some lime must exist, or the parity check below would pass on an empty scan.
    EXPECT_GT(Parities[0] + Parities[1], 0);
    // One bucket must stay empty, so no cell's checker is out of step with the others.
    EXPECT_EQ(std::min(Parities[0], Parities[1]), 0);
}


// A column's own picture options win over the grid's.
TEST_F(CellPicture, ColumnPictureOptionsOverrideTheGrids) {
    struct Case {
        const char* Name;
        bool GridStretch;
        TgxDrawOption ColStretch;
        TgxDrawOption ColCenter;
        bool Stretched;
    };
    // dopDefault defers to the grid's setting, while dopOn and dopOff override it. Centring stays
    // at the default in every row, so the grid's centring from ShowPictureGrid applies.
    const Case Cases[] = {
        {"grid stretches", true, dopDefault, dopDefault, true},
        {"column stretches", false, dopOn, dopDefault, true},
        {"column does not stretch", true, dopOff, dopDefault, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowPictureGrid();
        Grid->SetStretchPicture(C.GridStretch);
        // With the aspect ratio released, stretching fills the cell on both axes and does not stop
        // at the shorter one.
        Grid->SetKeepAspectRatio(false);
        TgxCol* Col = Grid->GridCols()->Item(1);
        Col->SetStretchPicture(C.ColStretch);
        Col->SetCenterPicture(C.ColCenter);
        Grid->SetCellValue(1, 1, BitmapToVariant(Bitmap.get()));
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = PictureCell();
        // Unstretched, the 8 x 8 square shows as it is; stretched to the
        // 64-wide cell it is far wider.
        const int Blue = CountOf(R, clBlue);
        // Stretching 16 pixels to a 64-wide cell scales by 4, so the square's 8 columns become 32.
        // That far exceeds twice its own 64 pixels.
        if (C.Stretched)
            EXPECT_GT(Blue, 8 * 8 * 2);
        else
            EXPECT_EQ(Blue, 8 * 8);
        delete Form;
        Form = nullptr;
    }
}


// A picture the current cell holds in its buffer, or the one it shows
// from the grid's storage, is drawn by the same transparency rules as any
// other cell.
// Disabled: in an editing grid the plain in-place control laid over the
// current picture cell paints its own blank image over the picture the grid
// drew beneath it, so the current cell shows white.
TEST_F(CellPicture, PictureOfTheCurrentCell) {
    // These four combinations cover a picture read from storage or from the current cell's buffer,
    // each drawn either opaque or transparent.
    for (const bool Buffered : {false, true})
        for (const bool Transparent : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (Buffered ? "buffered " : "stored ")
                                              << (Transparent ? "transparent" : "opaque"));
            ShowPictureGrid();
            // An editing grid is needed so the current cell can hold a value of its own in a
            // buffer.
            Grid->SetGridMode(gmEdit);
            Bitmap->SetTransparentColor(clRed);
            Bitmap->SetTransparent(Transparent);
            // In the buffered cases storage stays empty, so any picture seen must come from the
            // current cell's buffer.
            if (!Buffered) Grid->SetCellValue(1, 1, BitmapToVariant(Bitmap.get()));
            Grid->SetCol(1);
            Grid->SetRow(1);
            if (Buffered) {
                // A failed ASSERT ends the whole test here, including the combinations not yet
                // run.
                ASSERT_TRUE(Grid->CurrentCell()->SetValue(BitmapToVariant(Bitmap.get())));
                ASSERT_TRUE(Grid->CurrentCell()->ValueSet(1, 1));
            }
            Grid->Invalidate();
            Settle();
            Shot();
            EXPECT_GT(CountOf(PictureCell(), clBlue), 0);
            // Red shows exactly when the bitmap is opaque.
            EXPECT_EQ(CountOf(PictureCell(), clRed) > 0, !Transparent);
            delete Form;
            Form = nullptr;
        }
}

} // namespace

// Picture cells as the shown window paints them, on browsing and editing
// grids, while the current cell moves over them and their values change.
namespace {

// An 8 x 8 block of one colour. Stretched, it covers the whole cell, so the share of its colour
// comes close to 1.
std::unique_ptr<TBitmap> SolidSquare(TColor C) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(8, 8);
    B->Canvas()->Brush()->SetColor(C);
    B->Canvas()->FillRect(Rect(0, 0, 8, 8));
    return B;
}

// Name becomes the suffix of each instantiated test's name. ShowEditor chooses whether an editing
// grid keeps its in-place editor always up.
struct ModeCase {
    const char* Name;
    TgxGridMode Mode;
    bool ShowEditor;
};

class PicturePaint : public ShownGridPixels, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Column 2 is the picture column. Rows 2 and 3 show the red square and rows 1 and 4 stay
    // empty. The current cell starts at (1,2), just left of a picture, so the first check sees
    // that picture while it is not current.
    void SetUp() override {
        ShowGrid(5, 5);
        Grid->SetStoreData(true);
        Grid->SetGridMode(GetParam().Mode);
        Grid->SetAlwaysShowEditor(GetParam().ShowEditor);
        Grid->SetStretchPicture(true);
        for (int R = 1; R <= 4; ++R) Grid->SetCellControlType(2, R, ctPicture);
        Grid->SetCellValue(2, 2, VarFromObject(Red.get()));
        Grid->SetCellValue(2, 3, VarFromObject(Red.get()));
        // The form is shown active and the grid focused, so the simulated keys and clicks reach
        // the grid.
        ShowActive(*Form);
        Grid->SetFocus();
        Grid->SetCol(1);
        Grid->SetRow(2);
        Settle();
    }
    // Share of the cell's inner pixels (3 px in from each edge) in colour C.
    double Share(int Col, int Row, TColor C) {
        // A new screenshot is taken on every call, so each share reflects the latest paint. The
        // inset keeps grid lines and cell edges out of the count; for example, 40 matching pixels
        // out of 50 give 0.8.
        Shot();
        TRect R = Grid->CellRect(Col, Row);
        R = Rect(R.Left + 4, R.Top + 3, R.Right - 3, R.Bottom - 3);
        const double All = static_cast<double>((R.Right - R.Left) * (R.Bottom - R.Top));
        return CountOf(R, C) / All;
    }
    // This is the widget that receives the simulated keys and clicks.
    QWidget* W() { return Grid->Widget(); }
    // The click lands in the cell's centre, and Settle lets the grid finish moving the current
    // cell and repainting.
    void ClickCell(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        ClickAt(W(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        Settle();
    }

    std::unique_ptr<TBitmap> Red = SolidSquare(clRed);
    // Blue serves only as a replacement value for a cell that is already current.
    std::unique_ptr<TBitmap> Blue = SolidSquare(clBlue);
};

TEST_P(PicturePaint, CurrentPictureCellShowsItsPictureAsTheCellMoves) {
    EXPECT_GT(Share(2, 2, clRed), 0.9) << "not current";
    // Moving right from (1,2) makes the red cell (2,2) current.
    TypeKey(W(), Qt::Key_Right);
    Settle();
    ASSERT_EQ(Grid->Col(), 2);
    EXPECT_GT(Share(2, 2, clRed), 0.9) << "current by key";
    ClickCell(2, 3);
    ASSERT_EQ(Grid->Row(), 3);
    EXPECT_GT(Share(2, 3, clRed), 0.9) << "current by click";
    // The cell the click left must repaint its picture as a cell that is not current.
    EXPECT_GT(Share(2, 2, clRed), 0.9) << "left by click";
    // A new value for the current cell shows at once.
    Grid->SetCellValue(2, 3, VarFromObject(Blue.get()));
    Settle();
    EXPECT_GT(Share(2, 3, clBlue), 0.9) << "changed while current";
    // An empty value leaves the cell in its background.
    Grid->SetCellValue(2, 3, Variant());
    Settle();
    // Exactly zero is required: no trace of the old blue picture may stay behind.
    EXPECT_EQ(Share(2, 3, clBlue), 0.0) << "emptied while current";
    // Moving down to row 4 makes the emptied cell stop being current, and the picture must not
    // come back when it is left.
    TypeKey(W(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Share(2, 3, clBlue), 0.0) << "emptied, then left";
}

TEST_P(PicturePaint, ValueThatIsNoBitmapPaintsTheCellEmpty) {
    struct {
        Variant Value;
        // An editing grid refuses the value for its current cell with its
        // own message.
        bool Refused;
    } const Cases[] = {{Variant("not a picture"), false},
                       {Variant(5), false},
                       {VarFromObject(Form), false},
                       {Variant(3.5), true}};
    // Both Edit and EditShown count as editing; only gmBrowse does not.
    const bool Editing = GetParam().Mode != gmBrowse;
    for (const auto& C : Cases) {
        // The handler captures C by reference and is replaced for each case. It changes only what
        // cell (2,4) loads.
        Grid->OnCellLoaded = [&](TObject*, int Col, int Row, Variant& V) {
            if (Col == 2 && Row == 4) V = C.Value;
        };
        // Column 1 checks the cell while it is not current, and column 2 then makes it current.
        for (const int Col : {1, 2}) {
            // For example, 3.5 in the Edit mode with column 2 current is refused. The same value
            // in browse mode, or with column 1 current, is not.
            const bool Refused = Editing && C.Refused && Col == 2;
            // Either the move succeeds and Refused must be false, or it throws and Refused must be
            // true with a message naming the picture column.
            try {
                Grid->SetCol(Col);
                Grid->SetRow(4);
                EXPECT_FALSE(Refused) << C.Value.AsString();
            } catch (const std::exception& E) {
                EXPECT_TRUE(Refused) << C.Value.AsString() << ": " << E.what();
                EXPECT_NE(std::string(E.what()).find("picture column requires"), std::string::npos)
                    << E.what();
            }
            Grid->Invalidate();
            Settle();
            Shot();
            // The empty picture cell above shows the background the cell should.
            const TRect E = Grid->CellRect(2, 1);
            const TColor Empty = At((E.Left + E.Right) / 2, (E.Top + E.Bottom) / 2);
            EXPECT_GT(Share(2, 4, Empty), 0.9) << C.Value.AsString() << ", current col " << Col;
        }
    }
}

// Each fixture test runs once per mode, and the lambda names each run after its case's Name.
INSTANTIATE_TEST_SUITE_P(Modes, PicturePaint,
                         ::testing::Values(ModeCase{"Browse", gmBrowse, false},
                                           ModeCase{"Edit", gmEdit, false},
                                           ModeCase{"EditShown", gmEdit, true}),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace

namespace {

// A selection or focus colour lies over a picture as a checker: every
// other pixel takes the colour, the picture shows between.
class PictureOverlay : public ShownGridPixels {};

TEST_F(PictureOverlay, SelectionAndFocusColoursCheckerThePicture) {
    // The case table expects row 2 to carry the focus colour, so the current cell is taken to sit
    // in row 2 of this grid.
    ShowFocused(5, 5);
    Grid->SetStretchPicture(true);
    auto Red = SolidSquare(clRed);
    // All four picture cells show the same stretched red square, so only the overlay tells them
    // apart.
    for (int R = 1; R <= 4; ++R) {
        Grid->SetCellControlType(2, R, ctPicture);
        Grid->SetCellValue(2, R, VarFromObject(Red.get()));
    }
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Grid->SetFocusColor(clBlue);
    struct {
        const char* Name;
        bool Select;
        int Row;
        TColor Over;
    } const Cases[] = {{"focused", false, 2, clBlue},
                       {"plain", false, 4, clRed},
                       {"selected", true, 3, clLime}};
    // The cases share one grid, and the selection is made only in the last case. The focused and
    // plain cells are therefore checked before anything is selected.
    for (const auto& C : Cases) {
        if (C.Select) Grid->SelectCells(2, C.Row, 2, C.Row);
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Grid->CellRect(2, C.Row);
        int Over = 0, Picture = 0, Other = 0;
        // The scan is inset from the cell edges, as in PicturePaint's Share, so borders are not
        // counted.
        for (int Y = R.Top + 3; Y < R.Bottom - 3; ++Y)
            for (int X = R.Left + 4; X < R.Right - 3; ++X) {
                const TColor P = At(X, Y);
                // Neighbours across differ under a checker.
                if (C.Over != clRed && P == At(X + 1, Y)) ++Other;
                else if (P == C.Over) ++Over;
                else if (P == clRed) ++Picture;
                else ++Other;
            }
        EXPECT_EQ(Other, 0) << C.Name;
        if (C.Over == clRed) EXPECT_GT(Over, 0) << C.Name;
        else EXPECT_NEAR(Over, Picture, Picture / 8 + 2) << C.Name;
    }
}

}  // namespace

namespace {

// A picture's transparent colour lets the cell show through, whether the
// bitmap or the grid names it, also under an editing grid's current cell.
class ShownPictureTransparency : public ShownGridPixels {};

TEST_F(ShownPictureTransparency, TransparentPixelsShowTheCell) {
    struct {
        const char* Name;
        bool BitmapNamesIt;
        TColor GridColour;
        bool EditingCurrent;
        bool LimeShows;
    } const Cases[] = {{"bitmap", true, clNone, false, false},
                       {"grid", false, clLime, false, false},
                       {"neither", false, clNone, false, true},
                       {"bitmap, editing current", true, clNone, true, false}};
    for (const auto& C : Cases) {
        // Every case builds a fresh grid, so the grid colour and edit mode set for one case do not
        // carry over.
        ShowFocused(5, 5);
        if (C.EditingCurrent) {
            Grid->SetGridMode(gmEdit);
            Grid->SetAlwaysShowEditor(true);
        }
        Grid->SetStretchPicture(true);
        Grid->SetTransparentColor(C.GridColour);
        auto B = SolidSquare(clRed);
        // The bitmap's left half, a 4 x 8 block, is lime and its right half stays red. Lime is the
        // colour that may drop out, so red always remains.
        B->Canvas()->Brush()->SetColor(clLime);
        B->Canvas()->FillRect(Rect(0, 0, 4, 8));
        if (C.BitmapNamesIt) {
            B->SetTransparentColor(clLime);
            B->SetTransparent(true);
        }
        Grid->SetCellControlType(2, 3, ctPicture);
        Grid->SetCellValue(2, 3, VarFromObject(B.get()));
        // Column 2 makes the picture cell current only in the editing case. Column 1 keeps it not
        // current otherwise.
        Grid->SetCol(C.EditingCurrent ? 2 : 1);
        Grid->SetRow(3);
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Grid->CellRect(2, 3);
        const TRect In = Rect(R.Left + 4, R.Top + 3, R.Right - 3, R.Bottom - 3);
        // Lime may show only when neither the bitmap nor the grid names it as transparent.
        EXPECT_EQ(CountOf(In, clLime) > 0, C.LimeShows) << C.Name;
        EXPECT_GT(CountOf(In, clRed), 0) << C.Name;
        delete Form;
        Form = nullptr;
    }
}

}  // namespace

namespace {

// Pictures named from the grid's image list follow the list: a changed
// image repaints, a deleted list leaves the cells empty.
class ShownListPictures : public ShownGridPixels, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ShownListPictures, CellsFollowTheImageList) {
    ShowFocused(5, 5);
    Grid->SetGridMode(GetParam().Mode);
    Grid->SetAlwaysShowEditor(GetParam().ShowEditor);
    Grid->SetStretchPicture(true);
    // The list is made with Form as its owner and is deleted by hand below while the grid still
    // refers to it.
    auto* List = new TgxImageList(Form);
    TgxImage* Image = List->GetImageCollection()->Add();
    auto Red = SolidSquare(clRed);
    Image->SetBitmap(Red.get());
    Image->SetRefName("shop");
    Grid->SetImageList(List);
    for (const int Row : {2, 3}) {
        Grid->SetCellControlType(2, Row, ctPicture);
        // Rows 2 and 3 name the list's only item, and row 4 names an item that does not exist.
        Grid->SetCellValue(2, Row, Variant("shop"));
    }
    Grid->SetCellControlType(2, 4, ctPicture);
    Grid->SetCellValue(2, 4, Variant("nothing of that name"));
    // With (2,3) current, row 3 checks the current cell and row 2 a cell that is not current.
    Grid->SetCol(2);
    Grid->SetRow(3);
    Settle();
    // A new screenshot is taken on every count, so each count follows the latest change.
    auto CountIn = [&](int Row, TColor C) {
        Shot();
        const TRect R = Grid->CellRect(2, Row);
        return CountOf(Rect(R.Left + 4, R.Top + 3, R.Right - 3, R.Bottom - 3), C);
    };
    for (const int Row : {2, 3}) EXPECT_GT(CountIn(Row, clRed), 0) << "named, row " << Row;
    EXPECT_EQ(CountIn(4, clRed), 0) << "unknown name";
    auto Blue = SolidSquare(clBlue);
    // The item's bitmap is swapped with no Invalidate call; the cells are expected to repaint on
    // their own after Settle.
    Image->SetBitmap(Blue.get());
    Settle();
    for (const int Row : {2, 3}) EXPECT_GT(CountIn(Row, clBlue), 0) << "changed, row " << Row;
    // Both cells are expected to lose their picture once the list they name is gone.
    delete List;
    Settle();
    for (const int Row : {2, 3}) EXPECT_EQ(CountIn(Row, clBlue), 0) << "list gone, row " << Row;
}

// Only the browse mode and the editing mode with the editor always shown are run here.
INSTANTIATE_TEST_SUITE_P(Modes, ShownListPictures,
                         ::testing::Values(ModeCase{"Browse", gmBrowse, false},
                                           ModeCase{"EditShown", gmEdit, true}),
                         [](const auto& I) { return std::string(I.param.Name); });

}  // namespace

namespace {

// The grid's stretch setting gives way to the column's and the cell's own.
class ShownPictureOptions : public ShownGridPixels {};

TEST_F(ShownPictureOptions, OwnStretchOverridesTheGrids) {
    struct {
        const char* Name;
        bool Grid;
        TgxDrawOption Column;
        TgxDrawOption Cell;
        bool Fills;
    } const Cases[] = {{"grid off", false, dopDefault, dopDefault, false},
                       {"grid on", true, dopDefault, dopDefault, true},
                       {"column on", false, dopOn, dopDefault, true},
                       {"column off", true, dopOff, dopDefault, false},
                       {"cell on", false, dopOff, dopOn, true},
                       {"cell off", true, dopOn, dopOff, false}};
    for (const auto& C : Cases) {
        ShowFocused(5, 5);
        auto Red = SolidSquare(clRed);
        Grid->SetStretchPicture(C.Grid);
        Grid->GridCols()->Item(2)->SetStretchPicture(C.Column);
        Grid->SetCellControlType(2, 3, ctPicture);
        // C.Cell is the cell's own stretch option, and it takes precedence over both the column's
        // and the grid's settings.
        Grid->SetCellPicture(2, 3, 1, C.Cell);
        Grid->SetCellValue(2, 3, VarFromObject(Red.get()));
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Grid->CellRect(2, 3);
        const TRect In = Rect(R.Left + 3, R.Top + 1, R.Right - 2, R.Bottom - 2);
        const int All = (In.Right - In.Left) * (In.Bottom - In.Top);
        // Fills means more than nine tenths of the inset is red. For example, "cell on" fills even
        // though both the column and the grid are off, and "cell off" does not fill even though
        // both are on.
        EXPECT_EQ(CountOf(In, clRed) > All * 9 / 10, C.Fills) << C.Name;
        // The unstretched picture must still show somewhere, so a case that does not fill still
        // draws something.
        EXPECT_GT(CountOf(In, clRed), 0) << C.Name;
        delete Form;
        Form = nullptr;
    }
}

}  // namespace

namespace {

// A raised picture cell keeps its raised edge over the picture.
class ShownRaisedPicture : public ShownGridPixels {};

TEST_F(ShownRaisedPicture, EdgeLiesOverThePicture) {
    struct {
        bool Raised;
        bool EditingCurrent;
    } const Cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // The four cases pair raised or flat edges with a current or non-current cell in an editing
    // grid.
    for (const auto [Raised, EditingCurrent] : Cases) {
        ShowFocused(5, 5);
        if (EditingCurrent) {
            Grid->SetGridMode(gmEdit);
            Grid->SetAlwaysShowEditor(true);
        }
        auto Red = SolidSquare(clRed);
        Grid->SetStretchPicture(true);
        Grid->SetCellControlType(2, 3, ctPicture);
        Grid->SetCellIs3D(2, 3, Raised);
        Grid->SetCellValue(2, 3, VarFromObject(Red.get()));
        // Only the editing cases make the picture cell current; the others leave it off the
        // current cell.
        if (EditingCurrent) {
            Grid->SetCol(2);
            Grid->SetRow(3);
        }
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Grid->CellRect(2, 3);
        const int MidX = (R.Left + R.Right) / 2, MidY = (R.Top + R.Bottom) / 2;
        const std::string Name = std::string(Raised ? "raised" : "flat") +
                                 (EditingCurrent ? ", editing current" : "");
        EXPECT_EQ(At(MidX, MidY), clRed) << Name;
        // The stretched picture reaches the cell's edge, so the top row and left column are red
        // only when the cell is flat. A raised edge paints over them.
        EXPECT_EQ(At(MidX, R.Top) != clRed, Raised) << "top, " << Name;
        EXPECT_EQ(At(R.Left, MidY) != clRed, Raised) << "left, " << Name;
        delete Form;
        Form = nullptr;
    }
}

}  // namespace

// A picture cell drawn transparent: the colour an image-list picture names,
// or a bare bitmap's own, lets the cell's background through.
namespace {

class PictureTransparency : public ShownGridPixels {};

// This is a 20 x 20 red bitmap with a blue 10 x 10 core, from pixel 5 to pixel 14. tmFixed makes
// the bitmap use the colour it names as transparent instead of one taken from its pixels.
std::unique_ptr<TBitmap> RedWithBlueCore(bool Transparent) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(20, 20);
    B->Canvas()->Brush()->SetColor(clRed);
    B->Canvas()->FillRect(Rect(0, 0, 20, 20));
    B->Canvas()->Brush()->SetColor(clBlue);
    B->Canvas()->FillRect(Rect(5, 5, 15, 15));
    B->SetTransparentMode(tmFixed);
    B->SetTransparentColor(clRed);
    B->SetTransparent(Transparent);
    return B;
}

TEST_F(PictureTransparency, TheTransparentColourShowsTheCellBehind) {
    const struct {
        bool FromList;
        bool Transparent;
    } Cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& C : Cases) {
        ShowFocused(3, 3);
        Grid->SetColor(clWhite);
        // At 60 x 30 the cell is larger than the 20 x 20 picture, so the white ground has room to
        // show through.
        Grid->SetColWidths(1, 60);
        Grid->SetRowHeights(1, 30);
        Grid->SetCellControlType(1, 1, ctPicture);
        // The list lives only for this iteration, which is why the grid lets go of it before the
        // scope ends.
        TgxImageList List(nullptr);
        // For a list picture the bitmap itself stays opaque, so only the item's own flag decides
        // whether red drops out.
        auto Bitmap = RedWithBlueCore(C.FromList ? false : C.Transparent);
        if (C.FromList) {
            TgxImage* Item = List.Images()->Add();
            Item->SetBitmap(Bitmap.get());
            Item->SetRefName("flag");
            Item->SetTransparentMode(tmFixed);
            Item->SetTransparentColor(clRed);
            Item->SetTransparent(C.Transparent);
            Grid->SetImageList(&List);
            Grid->SetCellValue(1, 1, Variant("flag"));
        } else {
            Grid->SetCellValue(1, 1, ObjectToVariant(Bitmap.get()));
        }
        Grid->Invalidate();
        Shot();
        TRect R = Grid->CellRect(1, 1);
        R = Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3);
        const int Red = CountOf(R, clRed);
        EXPECT_GT(CountOf(R, clBlue), 0) << C.FromList << C.Transparent;
        // A transparent picture must leave no red and must let the white ground show.
        if (C.Transparent) {
            EXPECT_EQ(Red, 0) << C.FromList;
            EXPECT_GT(CountOf(R, clWhite), 0) << C.FromList;
        } else {
            EXPECT_GT(Red, 0) << C.FromList;
        }
        // Drawing the picture settles: it asks for no further paint.
        int Paints = 0;
        Grid->OnPaint = [&](TObject*) { ++Paints; };
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Paints, 0) << C.FromList << C.Transparent;
        Grid->OnPaint = nullptr;
        // The grid drops the stack list and the cell value before List goes out of scope and Form
        // is deleted.
        Grid->SetImageList(nullptr);
        Grid->SetCellValue(1, 1, Variant());
        delete Form;
        Form = nullptr;
    }
}

}  // namespace
