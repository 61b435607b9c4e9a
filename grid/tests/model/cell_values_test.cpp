// Cell values through the grid's public calls and the keyboard: where a
// value is read from, how it is stored and what the cell then shows.
#include "ShownGridFixture.h"

#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/Columns.h"
#include "grid/model/GridControl.h"
#include "grid/model/InplaceControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>
#include <vector>
#include "GridEditFixture.h"
#include "grid/foundation/CustomGrid.h"
#include "grid/model/BaseGrid.h"
#include <gtest/gtest.h>
#include "grid/foundation/CellStore.h"
#include "grid/foundation/ImageList.h"
#include "platform/rtl/StringList.h"
#include "grid/model/Combo.h"
#include "grid/model/GxGrid.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include <functional>
#include <string>
#include "grid/model/CurrentCell.h"
#include <QImage>
#include <algorithm>

using namespace grid;

namespace {

// Shows a grid of 6 data columns and 12 data rows, named ValueGrid so error messages can be
// matched, storing its own values, with column 4 made a check-box column and column 5 a picture
// column for the drawing tests below.
class CellValues : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(6, 12);
        Grid->SetName("ValueGrid");
        Grid->SetColor(clWhite);
        Grid->SetStoreData(true);
        Grid->GetCol(4)->SetControlType(ctCheck);
        Grid->GetCol(5)->SetControlType(ctPicture);
        // Invalidate before Update so the first pixel reads already show the white background and
        // the two changed column kinds, not an earlier paint.
        Grid->Invalidate();
        Grid->Update();
    }
    // The cell's pixels, for comparing what two cells show.
    std::vector<TColor> CellImage(int Col, int Row) {
        // Reads one pixel in from each edge and stops one short of Right-1 and Bottom-1, so the
        // cell's outer ring is left out: a 64 by 18 rect gives 62 by 16, or 992 colours, row by
        // row.
        const TRect R = Grid->CellRect(Col, Row);
        std::vector<TColor> Result;
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y)
            for (int X = R.Left + 1; X < R.Right - 1; ++X)
                Result.push_back(ColorToRGB(Grid->Canvas()->Pixels(X, Y)));
        return Result;
    }
    // Counts pixels whose three low bytes are each below 0x80: black counts, white does not, and
    // mid gray 0x808080 does not either, since 0x80 is not below 0x80. Tests take more than ten as
    // proof that text was drawn.
    int DarkPixels(int Col, int Row) {
        int N = 0;
        for (TColor C : CellImage(Col, Row))
            if ((C & 0xFF) < 0x80 && ((C >> 8) & 0xFF) < 0x80 && ((C >> 16) & 0xFF) < 0x80) ++N;
        return N;
    }
    // Sends each character to the focused widget, so keys reach the editor once it has focus, and
    // falls back to the grid's client area before that. Only lowercase letters map to key codes
    // here: 'c' gives Qt::Key_A + 2.
    void Type(const char* Text) {
        for (const char* P = Text; *P; ++P) {
            QWidget* W =
                QApplication::focusWidget() ? QApplication::focusWidget() : Grid->ClientWidget();
            const QString S(QChar::fromLatin1(*P));
            // Each character goes as a press and a release that carry both the key code and the
            // typed text, so the receiver sees an ordinary keystroke.
            QKeyEvent Down(QEvent::KeyPress, Qt::Key_A + (*P - 'a'), Qt::NoModifier, S);
            QApplication::sendEvent(W, &Down);
            QKeyEvent Up(QEvent::KeyRelease, Qt::Key_A + (*P - 'a'), Qt::NoModifier, S);
            QApplication::sendEvent(W, &Up);
        }
    }
};

TEST_F(CellValues, OutsideTheGridOrInAnEmptyKindOfCellNothingIsRead) {
    Grid->SetCellValue(1, 1, "a");
    Grid->GetCol(2)->SetControlType(ctNone);
    Grid->SetCellValue(2, 1, "b");
    // Columns 0 and 7 and rows 0 and 13 lie outside the 6 by 12 data area. Column 2 was made
    // ctNone, so its written "b" still reads as empty.
    for (auto [Col, Row] : {std::pair{0, 1}, {7, 1}, {1, 0}, {1, 13}, {2, 1}})
        EXPECT_TRUE(Grid->GetCellValue(Col, Row).IsEmpty()) << Col << "," << Row;
    // Writers ignore cells outside and leave the rest alone.
    for (auto [Col, Row] : {std::pair{0, 1}, {7, 1}, {1, 0}, {1, 13}}) {
        // Both writers are called on every outside cell. The check after the loop shows that
        // neither touched cell 1,1.
        Grid->SetCellValue(Col, Row, "x");
        Grid->SetCellPText(Col, Row, "x");
    }
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "a");
}

TEST_F(CellValues, TextCellsKeepTheTextOfAnyValue) {
    // An integer written into a text cell is kept as its text, so the read gives varString "42",
    // not the number.
    Grid->SetCellValue(1, 2, Variant(42));
    const Variant V = Grid->GetCellValue(1, 2);
    EXPECT_EQ(V.Type(), varString);
    EXPECT_EQ(V.AsString(), "42");
    // Column 4 is a check column, yet text written with SetCellPText reads back as a string.
    Grid->SetCellPText(4, 2, "Hello");
    EXPECT_EQ(Grid->GetCellValue(4, 2).Type(), varString);
    EXPECT_EQ(Grid->GetCellValue(4, 2).AsString(), "Hello");
}

TEST_F(CellValues, ReadingACellInsideOnCellLoadedIsRefusedByName) {
    // Not the current cell, whose editor holds its value and asks no one.
    Grid->SetCellValue(3, 3, "a");
    // The handler reads another cell while 3,3 is being loaded. That inner read is what the grid
    // refuses, and the exception passes out through the outer read at 108.
    Grid->OnCellLoaded = [this](TObject*, int, int, Variant&) { Grid->GetCellValue(2, 2); };
    // If no exception comes, ADD_FAILURE marks the test failed. The catch then checks that the
    // message holds both the fixed text and the grid's name.
    try {
        Grid->GetCellValue(3, 3);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGridOperation& E) {
        EXPECT_NE(E.Message.find("Cannot get Cell property value while in OnCellLoaded event"),
                  AnsiString::npos);
        EXPECT_NE(E.Message.find("ValueGrid"), AnsiString::npos);
    }
    Grid->OnCellLoaded = nullptr;
    // Nothing is left half-read: reading and writing go on as before.
    EXPECT_EQ(Grid->GetCellValue(3, 3).AsString(), "a");
    Grid->SetCellValue(3, 3, "b");
    EXPECT_EQ(Grid->GetCellValue(3, 3).AsString(), "b");
}

TEST_F(CellValues, TheApplicationsValueAndAWriteToTheCellBeingRead) {
    // With storing off, a read of a non-current cell can only get its value from OnCellLoaded.
    Grid->SetStoreData(false);
    Grid->OnCellLoaded = [](TObject*, int DataCol, int DataRow, Variant& Value) {
        // The value is built from the cell's data coordinates: column 2, row 3 gives 2*10+3 = 23,
        // so the read returns "loaded 23".
        Value = AnsiString("loaded ") + AnsiString(std::to_string(DataCol * 10 + DataRow));
    };
    EXPECT_EQ(Grid->GetCellValue(2, 3).AsString(), "loaded 23");
    // The handler writes to the very cell being read and leaves Value untouched. The read then
    // returns the written text, not an empty value.
    Grid->OnCellLoaded = [this](TObject*, int DataCol, int DataRow, Variant&) {
        Grid->SetCellValue(DataCol, DataRow, "written");
    };
    EXPECT_EQ(Grid->GetCellValue(2, 3).AsString(), "written");
}

TEST_F(CellValues, AnEditInProgressWinsAndAsksNoOne) {
    Grid->SetCellValue(2, 2, "stored");
    Grid->SetCurrentCell(2, 2);
    Grid->SetFocus();
    // Typing starts an edit of current cell 2,2 that replaces the stored text: the read below
    // expects exactly "typed".
    Type("typed");
    int Loaded = 0;
    // The counter is set only after typing. Zero calls then show that a read of the cell being
    // edited takes the editor's value and never asks the application.
    Grid->OnCellLoaded = [&Loaded](TObject*, int, int, Variant&) { ++Loaded; };
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), "typed");
    EXPECT_EQ(Loaded, 0);
}

TEST_F(CellValues, AWrittenCellShowsItsValue) {
    // The blank image is taken before the write, so the later comparison shows the write changed
    // the cell's drawing.
    const auto Blank = CellImage(3, 3);
    // Wide letters give well over the ten dark pixels DarkPixels is asked for below.
    Grid->SetCellValue(3, 3, "WWWW");
    Grid->Update();
    EXPECT_GT(DarkPixels(3, 3), 10);
    EXPECT_NE(CellImage(3, 3), Blank);
}

TEST_F(CellValues, CheckAndPictureCellsShowOddValuesAsTheirEmptyLook) {
    // Check cells get 2, a date and 1. The test expects 2 and the date to look the same, and 1 to
    // look different from both.
    Grid->SetCellValue(4, 1, Variant(2));
    Grid->SetCellValue(4, 2, Variant(TDateTime(45000.0)));
    Grid->SetCellValue(4, 3, Variant(1));
    // A name that is not in the picture list must draw like the empty picture cell 5,1.
    Grid->SetCellValue(5, 2, "no such picture");
    Grid->Invalidate();
    Grid->Update();
    EXPECT_EQ(CellImage(4, 2), CellImage(4, 1));
    EXPECT_NE(CellImage(4, 3), CellImage(4, 1));
    EXPECT_EQ(CellImage(5, 2), CellImage(5, 1));
}

TEST_F(CellValues, WithoutStoredDataAWriteShowsAtOnceAndPTextAsText) {
    // Storing is turned off and the grid repainted, so the blank image shows the cell as the
    // application would supply it.
    Grid->SetStoreData(false);
    Grid->Invalidate();
    Grid->Update();
    const auto Blank = CellImage(4, 5);
    // No Update follows: the text must be drawn at once. Column 4 is a check column, yet the PText
    // write draws as text.
    Grid->SetCellPText(4, 5, "Hello");
    EXPECT_GT(DarkPixels(4, 5), 10);
    EXPECT_NE(CellImage(4, 5), Blank);
    Grid->SetCellValue(2, 5, "WWWW");
    EXPECT_GT(DarkPixels(2, 5), 10);
}

TEST_F(CellValues, StateTests) {
    // One row of expectations per grid mode. RowsSelected selects rows 3 and 4 before the checks.
    // EditMode is checked against both InEditMode and InEditState, and GridMode against both
    // InGridMode and InGridState.
    struct Case {
        TgxGridMode Mode;
        bool RowsSelected;
        bool EditMode, GridMode, RowSelectMode, SkipReadOnly;
    };
    // gmEdit and gmEditInsert count as edit and grid mode. gmBrowse counts only as grid mode.
    // gmListBox counts as neither and cannot skip read-only cells. gmEdit with rows selected loses
    // both edit and grid mode.
    const Case Cases[] = {
        {gmEdit, false, true, true, false, true},    {gmEditInsert, false, true, true, false, true},
        {gmBrowse, false, false, true, false, true}, {gmListBox, false, false, false, false, false},
        {gmEdit, true, false, false, false, true},
    };
    for (const Case& C : Cases) {
        // Multi-row selection is set each pass. With it no mode reports row-select mode, which is
        // why every RowSelectMode entry is false.
        Grid->SetRowSelectMode(rsMulti);
        Grid->SetGridMode(C.Mode);
        Grid->ResetSelection();
        if (C.RowsSelected) Grid->SelectRows(3, 4, true);
        EXPECT_EQ(Grid->InEditMode(), C.EditMode) << int(C.Mode) << C.RowsSelected;
        EXPECT_EQ(Grid->InGridMode(), C.GridMode) << int(C.Mode) << C.RowsSelected;
        EXPECT_EQ(Grid->InGridState(), C.GridMode) << int(C.Mode) << C.RowsSelected;
        EXPECT_EQ(Grid->InEditState(), C.EditMode) << int(C.Mode) << C.RowsSelected;
        EXPECT_EQ(Grid->InRowSelectMode(), C.RowSelectMode) << int(C.Mode);
        EXPECT_EQ(Grid->CanSkipReadOnly(), C.SkipReadOnly) << int(C.Mode);
    }
    // With single-row selection the list-box mode is a row-select mode and the edit mode is not.
    Grid->SetRowSelectMode(rsSingle);
    Grid->SetGridMode(gmListBox);
    EXPECT_TRUE(Grid->InRowSelectMode());
    Grid->SetGridMode(gmEdit);
    EXPECT_FALSE(Grid->InRowSelectMode());
    Grid->ResetSelection();
    // Zero data rows make both states false, while InEditMode still answers true for gmEdit.
    Grid->SetGridRowCount(0);
    EXPECT_FALSE(Grid->InGridState());
    EXPECT_FALSE(Grid->InEditState());
    // Without rows only the states change: the mode is still an edit mode.
    EXPECT_TRUE(Grid->InEditMode());
}

TEST_F(CellValues, SetCurrentCellMovesReportsAndRespectsAnEditThatCannotEnd) {
    std::vector<std::vector<int>> Changes;
    // The handler gets the old and new column, then the old and new row, so in each logged entry
    // index 1 is the new column and index 3 the new row.
    Grid->OnCellChanged = [&Changes](TObject*, int OldCol, int NewCol, int OldRow, int NewRow) {
        Changes.push_back({OldCol, NewCol, OldRow, NewRow});
    };
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes.back()[1], 2);
    EXPECT_EQ(Changes.back()[3], 3);
    // Moving to the cell that is already current reports nothing: the log stays at one entry.
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Changes.size(), 1u);

    Grid->SetFocus();
    Type("x");
    // Once 'x' is typed an edit is pending. A handler that cancels its end keeps the grid on 2,3
    // when a move to 3,5 is asked for.
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Grid->SetCurrentCell(3, 5);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(CellValues, SetCurrentCellCarriesTheSingleRowOfAListBox) {
    // A list box with single-row selection: after the move from row 2 to row 6, row 2 is no longer
    // selected and row 6 is the only selected row.
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    Grid->SetCurrentCell(1, 2);
    Grid->SelectRows(2, 2, true);
    Grid->SetCurrentCell(1, 6);
    EXPECT_FALSE(Grid->RowSelection().GetSelected(2));
    EXPECT_TRUE(Grid->RowSelection().GetSelected(6));
    EXPECT_EQ(Grid->RowSelection().Count(), 1);
}

TEST_F(CellValues, TypingReportsTheEditAndMarksTheRowChanged) {
    std::vector<std::vector<int>> Edits;
    // ByUser is stored as 1 or 0 so a whole entry can be compared as one vector.
    Grid->OnCellEdit = [&Edits](TObject*, int DataCol, int DataRow, bool ByUser) {
        Edits.push_back({DataCol, DataRow, ByUser ? 1 : 0});
    };
    Grid->SetCurrentCell(3, 4);
    Grid->SetFocus();
    Grid->Update();
    // Column 0 of row 4 is the row bar. Its image before typing is kept so a change of look can be
    // shown.
    const auto RowBar = CellImage(0, 4);
    Type("ab");
    ASSERT_FALSE(Edits.empty());
    // The first edit reported is data column 3, row 4, by the user.
    EXPECT_EQ(Edits.front(), (std::vector<int>{3, 4, 1}));
    // The row bar shows the row changed.
    EXPECT_NE(CellImage(0, 4), RowBar);
}

TEST_F(CellValues, TypingIntoTheInsertionRowMakesItARow) {
    Grid->SetGridMode(gmEditInsert);
    // 14 display rows: row 0, data rows 1 to 12 and the insertion row 13 that edit-insert mode
    // shows.
    ASSERT_EQ(Grid->RowCount(), 14);
    EXPECT_TRUE(Grid->InsertionRowShown());
    int Inserted = 0;
    Grid->OnRowCountChanged = [&Inserted](TObject*, int, int) { ++Inserted; };
    Grid->SetCurrentCell(2, 13);
    Grid->SetFocus();
    // One typed letter in insertion row 13 makes it data row 13, and a new insertion row brings
    // RowCount to 15. The letter becomes that row's value.
    Type("n");
    EXPECT_EQ(Grid->GetGridRowCount(), 13);
    EXPECT_EQ(Grid->RowCount(), 15);
    EXPECT_EQ(Grid->GetCellValue(2, 13).AsString(), "n");
    EXPECT_GE(Inserted, 1);
}

TEST_F(CellValues, AValueWrittenIntoASelectedCellShowsSelected) {
    // Both selection looks are checked: sltInvert is expected to give black, 0, at the probe and
    // sltColor the selection colour red.
    for (TgxSelectionType Look : {sltInvert, sltColor}) {
        Grid->SetStoreData(false);
        Grid->SetSelectionType(Look);
        Grid->SetSelectionColor(clRed);
        Grid->ResetSelection();
        Grid->Invalidate();
        Grid->Update();
        Grid->SelectRows(3, 3, true);
        const TColor On = Look == sltInvert ? TColor(0) : ColorToRGB(clRed);
        const TRect R = Grid->CellRect(2, 3);
        auto Edge = [&] {
            // The probe is one pixel 3 pixels in from the cell's right edge, at mid-height.
            return ColorToRGB(Grid->Canvas()->Pixels(R.Right - 3, (R.Top + R.Bottom) / 2));
        };
        // ASSERT, since without the selected look before the write the later checks would prove
        // nothing.
        ASSERT_EQ(Edge(), On) << int(Look);
        // Each write must repaint the cell with its selected look, whether by SetCellValue or
        // SetCellPText.
        Grid->SetCellValue(2, 3, "WW");
        EXPECT_EQ(Edge(), On) << int(Look);
        Grid->SetCellPText(2, 3, "MM");
        EXPECT_EQ(Edge(), On) << int(Look);
    }
}

TEST_F(CellValues, TheCurrentCellKeepsItsOwnCopyOfAPicture) {
    // Both with and without storing, the value read back from the current picture cell must be a
    // bitmap other than the one written.
    for (bool Store : {false, true}) {
        Grid->SetStoreData(Store);
        Grid->SetCurrentCell(5, 2);
        auto* Picture = new TBitmap;
        Picture->SetSize(8, 8);
        Picture->Canvas()->Brush()->SetColor(clRed);
        Picture->Canvas()->FillRect(TRect{0, 0, 8, 8});
        Grid->SetCellValue(5, 2, BitmapToVariant(Picture));
        TBitmap* Held = VariantToBitmap(Grid->GetCellValue(5, 2));
        ASSERT_NE(Held, nullptr) << Store;
        EXPECT_NE(Held, Picture) << Store;
        // Store the cell plain again before the picture goes, as an
        // application must for the values it keeps.
        Grid->SetCellValue(5, 2, Variant());
        delete Picture;
        Grid->Invalidate();
        Grid->Update();
        // Moving away from 5,2 makes the next pass's SetCurrentCell(5,2) a real move onto the
        // cell.
        Grid->SetCurrentCell(1, 1);
    }
}

TEST_F(CellValues, AnEmptyValueEmptiesTheCurrentCellsEditor) {
    Grid->SetCellValue(2, 2, "abc");
    Grid->SetCurrentCell(2, 2);
    // The current cell's editor is loaded with the stored text when the cell becomes current.
    ASSERT_EQ(Grid->GridControl()->GetValue().AsString(), "abc");
    // An unassigned Variant written to the current cell must empty its editor to "".
    Grid->SetCellValue(2, 2, Variant());
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "");
}

TEST_F(CellValues, CheckCellsReadTextsThroughTheirValues) {
    // Each text is matched to a check state: "Yes" is expected to draw like 1 and "No" like 0, and
    // the two states must look different.
    Grid->SetCheckBoxValues("Yes|No");
    Grid->SetCellValue(4, 1, Variant(1));
    Grid->SetCellValue(4, 2, "Yes");
    Grid->SetCellValue(4, 3, Variant(0));
    Grid->SetCellValue(4, 4, "No");
    Grid->Invalidate();
    Grid->Update();
    EXPECT_EQ(CellImage(4, 2), CellImage(4, 1));
    EXPECT_EQ(CellImage(4, 4), CellImage(4, 3));
    EXPECT_NE(CellImage(4, 1), CellImage(4, 3));
}

TEST_F(CellValues, WritesDuringFastAssignShowWhenItEnds) {
    // While fast assigning is on, writes do not repaint. Turning it off and calling Update must
    // show both cells.
    Grid->SetFastAssign(true);
    Grid->SetCellValue(3, 3, "WWWW");
    Grid->SetCellValue(3, 4, "WWWW");
    Grid->SetFastAssign(false);
    Grid->Update();
    EXPECT_GT(DarkPixels(3, 3), 10);
    EXPECT_GT(DarkPixels(3, 4), 10);
}

} // namespace

// Cell values read, written and shown through the grid's public calls, with
// a shown storing grid and real keys for the editing paths.
using namespace grid;

namespace {

// Uses the shown, storing grid and the keyboard helpers of GridEditFixture, adding nothing of its
// own.
class CellValuesEditing : public GridEditFixture {};

TEST_F(CellValuesEditing, EditedCurrentCellReadsTheEditorValueWithoutLoadEvents) {
    Grid->SetCellValue(1, 1, Variant("old"));
    GoTo(1, 1);
    Type("ab");
    int Loaded = 0;
    Grid->OnCellLoaded = [&](TObject*, int, int, Variant&) { ++Loaded; };
    const Variant V = Grid->GetCellValue(1, 1);
    // The read must equal the editor's text and differ from the stored "old", with no load event
    // raised.
    EXPECT_EQ(V.AsString(), EditorText());
    EXPECT_NE(V.AsString(), AnsiString("old"));
    EXPECT_EQ(Loaded, 0);
}

TEST_F(CellValuesEditing, OutOfRangeCellsReadUnassignedAndIgnoreWrites) {
    const int Cols = Grid->GetGridColCount(), Rows = Grid->GetGridRowCount();
    // Row 0, column 0, one past the last column or row, and a pair of negative indexes: every one
    // reads empty after both writes.
    const std::pair<int, int> Outside[] = {{0, 1}, {1, 0}, {Cols + 1, 1}, {1, Rows + 1}, {-1, -1}};
    for (auto [C, R] : Outside) {
        Grid->SetCellValue(C, R, Variant("x"));
        Grid->SetCellPText(C, R, "y");
        EXPECT_TRUE(Grid->GetCellValue(C, R).IsEmpty()) << C << "," << R;
    }
}

TEST_F(CellValuesEditing, StoredValuesAreConvertedByTheCellsType) {
    Grid->SetCellValue(2, 2, Variant(42));
    // GetDataValue converts the stored integer by the kind of cell asked for: as ctText it comes
    // back as varString "42".
    const Variant T = Grid->GetDataValue(2, 2, ctText);
    EXPECT_EQ(T.Type(), varString);
    EXPECT_EQ(T.AsString(), AnsiString("42"));
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), AnsiString("42"));
}

TEST_F(CellValuesEditing, ReadingInsideTheLoadEventIsRefusedByName) {
    Grid->SetCellValue(1, 2, Variant("a"));
    std::string Message;
    // Only a load of column 1 runs the inner read. The inner read of column 2 is refused before
    // any handler could be called for it.
    Grid->OnCellLoaded = [&](TObject*, int C, int, Variant&) {
        if (C != 1) return;
        try {
            Grid->GetCellValue(2, 2);
        } catch (const EInvalidGridOperation& E) {
            Message = E.Message.c_str();
        }
    };
    Grid->GetCellValue(1, 2);
    // The exact message: the grid's name, a colon, then the fixed text.
    EXPECT_EQ(Message, "Grid1: Cannot get Cell property value while in OnCellLoaded event");
    // The read flag is down again: a later read works.
    Grid->OnCellLoaded = nullptr;
    EXPECT_EQ(Grid->GetCellValue(1, 2).AsString(), AnsiString("a"));
}

TEST_F(CellValuesEditing, TheLoadEventSuppliesTheValueRead) {
    Grid->SetStoreData(false);
    Grid->OnCellLoaded = [](TObject*, int C, int R, Variant& V) {
        V = Variant(AnsiString("c") + AnsiString(std::to_string(C).c_str()) + "r" +
                    AnsiString(std::to_string(R).c_str()));
    };
    EXPECT_EQ(Grid->GetCellValue(3, 4).AsString(), AnsiString("c3r4"));
}

// Same marks values GetCheckBoxValue returns with their type kept. Every other value is expected
// to come back as 2.
TEST_F(CellValuesEditing, CheckStatesAndEmptyValuesByType) {
    struct Case {
        Variant In;
        bool Same;
    } Cases[] = {{Variant(1), true},          {Variant((unsigned char)0), true},
                 {Null(), true},              {Variant("Yes"), true},
                 {Variant(TDateTime(45000.0)), false}, {Variant(2.5), false},
                 {Variant(true), false}};
    for (const auto& C : Cases) {
        const Variant Out = TgxBaseGrid::GetCheckBoxValue(C.In);
        if (C.Same)
            EXPECT_EQ(Out.Type(), C.In.Type());
        else
            EXPECT_EQ(Out.AsInteger(), 2) << C.In.Type();
    }
    // The empty value of each kind: an empty string for text, 2 for a check cell, 0 for a picture
    // cell and an unassigned Variant for ctNone.
    EXPECT_EQ(TgxBaseGrid::EmptyCellValue(ctText).Type(), varString);
    EXPECT_EQ(TgxBaseGrid::EmptyCellValue(ctText).AsString(), AnsiString());
    EXPECT_EQ(TgxBaseGrid::EmptyCellValue(ctCheck).AsInteger(), 2);
    EXPECT_EQ(TgxBaseGrid::EmptyCellValue(ctPicture).AsInteger(), 0);
    EXPECT_TRUE(TgxBaseGrid::EmptyCellValue(ctNone).IsEmpty());
}

TEST_F(CellValuesEditing, StartEditDisableNestsAndNeverGoesBelowZero) {
    // Disabling is counted. Two disables need two enables: after the first enable it is still off,
    // after the second it is on.
    Grid->SetEnableStartEdit(false);
    Grid->SetEnableStartEdit(false);
    Grid->SetEnableStartEdit(true);
    EXPECT_FALSE(Grid->GetEnableStartEdit());
    Grid->SetEnableStartEdit(true);
    EXPECT_TRUE(Grid->GetEnableStartEdit());
    // An enable while already enabled is not counted below zero, so the one disable that follows
    // turns starting edits off again.
    Grid->SetEnableStartEdit(true);
    Grid->SetEnableStartEdit(false);
    EXPECT_FALSE(Grid->GetEnableStartEdit());
    Grid->SetEnableStartEdit(true);
    // While disabled a change is not asked about: typing is not refused,
    // and what is typed is stored at once, as any change of the cell.
    Grid->SetCellValue(1, 1, Variant("keep"));
    GoTo(1, 1);
    Grid->SetEnableStartEdit(false);
    Type("z");
    Grid->SetEnableStartEdit(true);
    // The 'z' typed while disabled is stored at once and lands before the old text, giving
    // "zkeep".
    EXPECT_EQ(Stored(1, 1), AnsiString("zkeep"));
}

TEST_F(CellValuesEditing, WritingTheCurrentCellReloadsItsEditor) {
    Grid->SetCellValue(2, 3, Variant("one"));
    GoTo(2, 3);
    ASSERT_NE(Grid->GridControl(), nullptr);
    // A write to the current cell updates the store, the editor's text, its value and a read, all
    // to "two".
    Grid->SetCellValue(2, 3, Variant("two"));
    EXPECT_EQ(Stored(2, 3), AnsiString("two"));
    EXPECT_EQ(EditorText(), AnsiString("two"));
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "two");
    EXPECT_EQ(Grid->GetCellValue(2, 3).AsString(), "two");
    // SetCellPText on the current cell also reaches the store.
    Grid->SetCellPText(2, 3, "three");
    EXPECT_EQ(Stored(2, 3), AnsiString("three"));
}

TEST_F(CellValuesEditing, ProgramMoveOfTheCurrentCellEndsAPendingEdit) {
    LogEvents();
    GoTo(1, 1);
    Type("q");
    // With the fixture refusing the cell, the move to 2,2 fails and the grid stays on 1,1 with 'q'
    // still pending.
    RefuseCell = true;
    GoTo(2, 2);
    EXPECT_EQ(At(), std::make_pair(1, 1));
    RefuseCell = false;
    GoTo(2, 2);
    EXPECT_EQ(At(), std::make_pair(2, 2));
    // The second move succeeds, and the pending 'q' has been stored in the cell that was left.
    EXPECT_EQ(Stored(1, 1), AnsiString("q"));
}

} // namespace

// Cell values kept by the grid: the type each kind of cell stores a value
// as, the values a kind of cell refuses and the message that names the
// grid, the stored values that go when a column's kind changes, the store
// going with StoreData, and the index checks.
using namespace grid;

namespace {

// Runs Call and returns the message of an EInvalidGridOperation it raises, or the marker text when
// nothing is raised. Exceptions of any other type are not caught here.
std::string RaisedText(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const EInvalidGridOperation& E) {
        return E.Message;
    }
    return "(nothing raised)";
}

// A 3 by 3 grid named Grid1, with storing left off; the first storing test turns it on itself.
class CellValuesStored : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(3, 3);
        Grid->SetName("Grid1");
    }
};

TEST_F(CellValuesStored, EachKindOfCellStoresAValueAsItsOwnType) {
    Grid->SetStoreData(true);
    TBitmap Picture;
    Picture.SetSize(4, 4);
    // Each case gives a cell kind, a value and the value type the store is expected to record for
    // it.
    const struct {
        TgxControlType Type;
        Variant Value;
        TgxValueType Stored;
    } Cases[] = {
        {ctText, Variant(5), TgxValueType::vtpString},
        {ctText, Variant("a"), TgxValueType::vtpString},
        {ctCheck, Variant("yes"), TgxValueType::vtpString},
        {ctCheck, Null(), TgxValueType::vtpNull},
        {ctCheck, Variant(1), TgxValueType::vtpInteger},
        {ctPicture, Variant("Sun"), TgxValueType::vtpPictureName},
        {ctPicture, VarFromObject(&Picture), TgxValueType::vtpPicture},
        {ctNone, Variant("a"), TgxValueType::vtpNone},
    };
    for (const auto& C : Cases) {
        // ControlDataType predicts the stored type, and the store must record that same type after
        // SetDataValue. Every case writes to cell 2,2 in turn.
        EXPECT_EQ(TgxBaseGrid::ControlDataType(C.Type, C.Value), C.Stored) << int(C.Type);
        Grid->SetDataValue(2, 2, C.Type, C.Value);
        EXPECT_EQ(Grid->DataStore()->GetValueType(2, 2), C.Stored) << int(C.Type);
    }
    // The last case wrote through ctNone, and reading as ctNone gives an unassigned Variant.
    EXPECT_EQ(Grid->GetDataValue(2, 2, ctNone).Type(), varEmpty);
    Grid->SetDataValue(2, 2, ctText, Variant(5));
    EXPECT_EQ(Grid->GetDataValue(2, 2, ctText).AsString(), "5");
}

TEST_F(CellValuesStored, WithoutStoreDataNothingIsKeptOrRead) {
    // Storing is off by default in this fixture, and a data write must not create a store.
    EXPECT_EQ(Grid->DataStore(), nullptr);
    Grid->SetDataValue(1, 1, ctText, Variant("a"));
    EXPECT_EQ(Grid->DataStore(), nullptr);
    EXPECT_TRUE(VarIsEmpty(Grid->GetDataValue(1, 1, ctText)));
}

TEST_F(CellValuesStored, AValueAKindOfCellCannotTakeIsRefusedNamingTheGrid) {
    const struct {
        TgxControlType Type;
        Variant Value;
        const char* Message; // nullptr: accepted
    } Cases[] = {
        {ctCheck, Variant(true),
         "Grid1: Invalid cell value. A checkbox column requires a value of type TCheckBoxState "
         "or string"},
        {ctCheck, Variant(static_cast<unsigned char>(1)), nullptr},
        {ctCheck, Variant(2), nullptr},
        {ctCheck, Null(), nullptr},
        {ctCheck, VarAsType(Variant("x"), varOleStr), nullptr},
        {ctText, Variant(2.5),
         "Grid1: Invalid cell value. A text column requires a value of type string"},
        {ctText, VarAsType(Variant("x"), varOleStr), nullptr},
        {ctPicture, Variant(2.5),
         "Grid1: Invalid cell value. A picture column requires a value of type TBitmap or string"},
        {ctPicture, Variant(2), nullptr},
        {ctNone, Variant(2.5), nullptr},
    };
    for (const auto& C : Cases) {
        if (C.Message)
            EXPECT_EQ(RaisedText([&] { Grid->CheckVarType(C.Type, C.Value); }), C.Message);
        else
            EXPECT_TRUE(Grid->CheckVarType(C.Type, C.Value)) << int(C.Type);
    }
    // A check-box cell whose application hands it a Boolean refuses it.
    Grid->GridCols()->GetCol(1)->SetControlType(ctCheck);
    // A Boolean from the application is refused on the read too, with the check-box message.
    Grid->OnCellLoaded = [](TObject*, int, int, Variant& Value) { Value = Variant(true); };
    EXPECT_NE(RaisedText([&] { Grid->GetCellValue(1, 2); }).find("A checkbox column"),
              std::string::npos);
    // With the checks off a refusal only answers false.
    Grid->SetReportInvalidOps(false);
    // With reporting off, the same bad value and bad index give false instead of raising.
    EXPECT_FALSE(Grid->CheckVarType(ctCheck, Variant(true)));
    EXPECT_FALSE(Grid->CheckIndex(itRow, 0, 3, 1));
}

TEST_F(CellValuesStored, IndexChecksNameTheGridAndTheBadIndex) {
    EXPECT_EQ(RaisedText([&] { Grid->CheckIndex(itRow, 0, 3, 1); }),
              "Grid1: Row index 0 out of range");
    EXPECT_EQ(RaisedText([&] { Grid->CheckIndex(itCol, 7, 3, 1); }),
              "Grid1: Column index 7 out of range");
    // Row colours check their row first: rows 0 and 4 lie outside 1 to 3.
    EXPECT_EQ(RaisedText([&] { Grid->SetRowColor(0, clRed); }), "Grid1: Row index 0 out of range");
    EXPECT_EQ(RaisedText([&] { Grid->SetRowColor(4, clRed); }), "Grid1: Row index 4 out of range");
    // For a cell colour the column is checked, and its message is the one raised for column 0.
    EXPECT_EQ(RaisedText([&] { Grid->SetCellColor(0, 1, clRed); }),
              "Grid1: Column index 0 out of range");
    EXPECT_TRUE(Grid->CheckIndex(itRow, 3, 3, 1));
}

TEST_F(CellValuesStored, ACellPropertyCannotBeReadInsideTheCellLoadedEvent) {
    std::string Seen;
    Grid->OnCellLoaded = [&](TObject*, int C, int R, Variant&) {
        // Only the load of 2,2 tries the inner read of 1,2, so the refusal is recorded once.
        if (C == 2 && R == 2) Seen = RaisedText([&] { Grid->GetCellValue(1, 2); });
    };
    Grid->GetCellValue(2, 2);
    EXPECT_EQ(Seen, "Grid1: Cannot get Cell property value while in OnCellLoaded event");
    Grid->OnCellLoaded = nullptr;
    // With the handler gone, the same read no longer raises, so the reading flag is down again.
    EXPECT_NO_THROW(Grid->GetCellValue(2, 2));
}

TEST_F(CellValuesStored, ACombosListNamesItsGridInItsMessages) {
    // The combo's inner grid prefixes its messages with the owning grid's name and ".Combo".
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    EXPECT_EQ(RaisedText([&] { List->CheckIndex(itRow, 0, 3, 1); }),
              "Grid1.Combo: Row index 0 out of range");
}

TEST_F(CellValuesStored, AColumnTurnedIntoAnotherKindKeepsOnlyTheValuesItCanShow) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant("abc"));
    Grid->SetCellValue(1, 2, Variant("def"));
    // Turned from text into a check column, the column keeps its string values, since a check cell
    // takes strings.
    Grid->GridCols()->GetCol(1)->SetControlType(ctCheck);
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 1), TgxValueType::vtpString);
    EXPECT_EQ(Grid->DataStore()->GetValue(1, 2).AsString(), "def");
    // Turned into a picture column, strings that name no known picture are dropped: both cells
    // become vtpNone.
    Grid->GridCols()->GetCol(1)->SetControlType(ctPicture);
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 1), TgxValueType::vtpNone);
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 2), TgxValueType::vtpNone);
}

TEST_F(CellValuesStored, StoreDataOffDropsTheValuesAndRepaints) {
    Grid->SetStoreData(true);
    ASSERT_NE(Grid->DataStore(), nullptr);
    // An image-list id is added so the test can show that turning storing off clears the ids too.
    Grid->ImageListIds()->Add("{ID}");
    Grid->GridCols()->GetCol(1)->SetColor(clWhite);
    Grid->Font()->SetColor(clBlack);
    Grid->SetCellValue(1, 2, Variant("WWWWW"));
    Grid->Update();
    const TRect R = Grid->CellRect(1, 2);
    // Counts exactly black pixels over the whole cell rect. The column is white and the font
    // black, so only drawn text counts.
    auto Dark = [&] {
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                if (Grid->Canvas()->Pixels(X, Y) == clBlack) ++N;
        return N;
    };
    EXPECT_GT(Dark(), 0);
    // Turning storing off drops the store, empties the image-list ids and repaints, so the text is
    // gone from the screen.
    Grid->SetStoreData(false);
    Grid->Update();
    EXPECT_EQ(Grid->DataStore(), nullptr);
    EXPECT_EQ(Grid->ImageListIds()->Count(), 0);
    EXPECT_EQ(Dark(), 0);
    Grid->SetStoreData(true);
    ASSERT_NE(Grid->DataStore(), nullptr);
    // Turning storing on again gives a new, empty store: the old "WWWWW" is not read back.
    EXPECT_TRUE(VarIsEmpty(Grid->GetDataValue(1, 2, ctText)));
}

TEST_F(CellValuesStored, ATextForTheEditorIsATextWhateverItCameAs) {
    // For a text cell CheckStrValue gives a string for an integer or an OLE string and keeps Null.
    // For a check cell an integer stays varInteger.
    EXPECT_EQ(TgxBaseGrid::CheckStrValue(ctText, Variant(12)).Type(), varString);
    EXPECT_EQ(TgxBaseGrid::CheckStrValue(ctText, Variant(12)).AsString(), "12");
    EXPECT_EQ(TgxBaseGrid::CheckStrValue(ctText, VarAsType(Variant("w"), varOleStr)).Type(),
              varString);
    EXPECT_TRUE(VarIsNull(TgxBaseGrid::CheckStrValue(ctText, Null())));
    EXPECT_EQ(TgxBaseGrid::CheckStrValue(ctCheck, Variant(1)).Type(), varInteger);
}

} // namespace

namespace {

// Adds a 6 by 6 image named Name to List and returns it, so a test can rename it later.
TgxImage* AddPicture(TgxImageList& List, const char* Name) {
    TgxImage* Image = List.Images()->Add();
    TBitmap Bitmap;
    Bitmap.SetSize(6, 6);
    Image->SetBitmap(&Bitmap);
    Image->SetRefName(Name);
    return Image;
}

TEST_F(CellValuesStored, PictureValuesFollowTheirPictureAndOutliveTheirList) {
    auto* First = new TgxImageList(Form);
    TgxImage* Sun = AddPicture(*First, "Sun");
    // The list is set before the column kind and storing, and design mode is on, so the stored
    // name is tied to this list's GUID.
    Grid->SetImageList(First);
    Grid->GridCols()->GetCol(1)->SetControlType(ctPicture);
    Grid->SetStoreData(true);
    Grid->SetInDesignMode(true);
    Grid->SetCellValue(1, 2, Variant("Sun"));
    // Storing a picture name records its list's GUID as entry 0 of the grid's id list.
    ASSERT_EQ(Grid->ImageListIds()->Count(), 1);
    EXPECT_EQ(Grid->ImageListIds()->Strings(0), First->GetGUID());
    EXPECT_EQ(Grid->GetDataValue(1, 2, ctPicture).AsString(), "Sun");
    // A renamed picture is read by its new name.
    Sun->SetRefName("Star");
    EXPECT_EQ(Grid->GetDataValue(1, 2, ctPicture).AsString(), "Star");
    // Its list gone and another in its place, the name stays readable and,
    // while designing, points into the new list.
    Grid->SetInDesignMode(false);
    Grid->SetImageList(nullptr);
    delete First;
    EXPECT_EQ(Grid->GetDataValue(1, 2, ctPicture).AsString(), "Star");
    auto* Second = new TgxImageList(Form);
    AddPicture(*Second, "Star");
    // The second list has a different GUID, so a name that still reads "Star" shows lookup by
    // name, not by list identity.
    ASSERT_NE(Second->GetGUID(), Grid->ImageListIds()->Strings(0));
    Grid->SetImageList(Second);
    EXPECT_EQ(Grid->GetDataValue(1, 2, ctPicture).AsString(), "Star");
    Grid->SetInDesignMode(true);
    EXPECT_EQ(Grid->GetDataValue(1, 2, ctPicture).AsString(), "Star");
    // With design mode back on, the new list's GUID is added as entry 1 beside the old one: two
    // ids in all.
    EXPECT_EQ(Grid->ImageListIndex(Second->GetGUID()), 1);
    EXPECT_EQ(Grid->ImageListIds()->Count(), 2);
}

} // namespace

namespace {

// The number in a text cell with a spin button steps with a press on it.
TEST_F(CellValuesStored, ASpinPressStepsTheNumberOfATextCell) {
    Grid->SetStoreData(true);
    TgxCol* Col = Grid->GridCols()->GetCol(2);
    Col->SetControlType(ctText);
    // A vertical spin button with step 5 on a text cell holding "10" must offer 15 to the handler.
    Col->SetButtonType(btVertSpin);
    Col->SetSpinIncrement(5);
    Grid->SetCellValue(2, 1, Variant("10"));
    int Steps = 0;
    Grid->OnSpinIncrement = [&](TObject*, int, int, TgxSpinButton SpinButton, Variant& Value,
                                int&, int&, bool& Accept) {
        ++Steps;
        EXPECT_EQ(SpinButton, spbIncrement);
        EXPECT_EQ(Value.AsString(), "15");
        Accept = true;
    };
    Grid->Update();
    const TRect R = Grid->CellRect(2, 1);
    // Three pixels from the right edge and two below the top aims at the upper half of the spin
    // button, which is expected to be an increment.
    const int X = R.Right - 3, Y = R.Top + 2;
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    EXPECT_EQ(Steps, 1);
    ASSERT_NE(Grid->GridControl(), nullptr);
    // The accepted value is in the current cell's editor: the press made 2,1 current.
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "15");
    // Refused by the application, the value stays.
    Grid->OnSpinIncrement = [&](TObject*, int, int, TgxSpinButton, Variant&, int&, int&,
                                bool& Accept) {
        ++Steps;
        Accept = false;
    };
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    EXPECT_EQ(Steps, 2);
    // The refused press is still reported, Steps reaching 2, but the editor keeps "15".
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "15");
}

// A press on either half of the spin button steps a whole number of any
// length by exactly the step, every digit kept; a step that is no number
// leaves the text as it is.
TEST_F(CellValuesStored, ASpinPressStepsByExactlyTheStepOrNotAtAll) {
    Grid->SetStoreData(true);
    TgxCol* Col = Grid->GridCols()->GetCol(2);
    Col->SetControlType(ctText);
    Col->SetButtonType(btVertSpin);
    const struct {
        const char* Text;
        double Step;
        bool Up;
        const char* Result;
    } Cases[] = {{"1234567890123456789", 1, true, "1234567890123456790"},
                 {"99999999999999999999", 1, true, "100000000000000000000"},
                 {"10000000000000000000", 1, false, "9999999999999999999"},
                 {"-10000000000000000000", 1, true, "-9999999999999999999"},
                 {"10", 1, true, "11"},
                 {"10", std::nan(""), true, "10"},
                 {"10", HUGE_VAL, false, "10"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        Col->SetSpinIncrement(C.Step);
        // Moving to 1,1 first means each press makes 2,1 current afresh, with the value just
        // written.
        Grid->SetCurrentCell(1, 1);
        Grid->SetCellValue(2, 1, Variant(C.Text));
        Grid->Update();
        const TRect R = Grid->CellRect(2, 1);
        // Three pixels above the bottom aims at the lower half of the spin button, which steps
        // down.
        const int X = R.Right - 3, Y = C.Up ? R.Top + 2 : R.Bottom - 3;
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
        Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
        ASSERT_NE(Grid->GridControl(), nullptr);
        EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), C.Result);
    }
}

} // namespace

namespace {

TEST_F(CellValuesStored, OnlyATextCellIsCutOrPastedThroughTheClipboard) {
    Grid->SetStoreData(true);
    Grid->GridCols()->GetCol(1)->SetControlType(ctCheck);
    // Column 1 is a check column holding the text "Checked". Column 2 stays text.
    Grid->SetCellValue(1, 1, Variant("Checked"));
    Grid->SetCellValue(2, 1, Variant("abc"));
    Clipboard()->SetAsText("pasted");
    Grid->SetCurrentCell(1, 1);
    // On the check cell paste and cut both answer false: the value and the clipboard stay
    // unchanged.
    EXPECT_FALSE(Grid->PasteCellFromClipboard());
    EXPECT_FALSE(Grid->CutCellToClipboard());
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "Checked");
    EXPECT_EQ(Clipboard()->AsText(), "pasted");
    Grid->SetCurrentCell(2, 1);
    // Changes to the editor before the first paint are no edits.
    QApplication::processEvents();
    EXPECT_TRUE(Grid->CopyCellToClipboard());
    EXPECT_EQ(Clipboard()->AsText(), "abc");
    Clipboard()->SetAsText("xyz");
    EXPECT_TRUE(Grid->PasteCellFromClipboard());
    // The pasted text must be in the cell; find is used, so surrounding text is allowed.
    EXPECT_NE(Grid->GetCellValue(2, 1).AsString().find("xyz"), std::string::npos);
}

TEST_F(CellValuesStored, ARowTurnedIntoAnotherKindKeepsOnlyTheValuesItCanShow) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 2, Variant("a"));
    Grid->SetCellValue(3, 2, Variant("b"));
    Grid->SetCellValue(1, 3, Variant("c"));
    // With rows drawn on top, a row's control type counts. Making row 2 a picture row drops its
    // strings, while row 3 keeps "c".
    Grid->SetDrawOverlap(doDrawRowOnTop);
    Grid->SetRowControlType(2, ctPicture);
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 2), TgxValueType::vtpNone);
    EXPECT_EQ(Grid->DataStore()->GetValueType(3, 2), TgxValueType::vtpNone);
    EXPECT_EQ(Grid->DataStore()->GetValue(1, 3).AsString(), "c");
}

} // namespace

namespace {

TEST_F(CellValuesStored, ASpinPressStepsAPictureCellThroughItsList) {
    // The list holds "Moon" then "Sun"; a press on the upper half of the spin button steps the
    // picture cell from the first to the next name.
    auto* List = new TgxImageList(Form);
    AddPicture(*List, "Moon");
    AddPicture(*List, "Sun");
    Grid->SetImageList(List);
    Grid->SetStoreData(true);
    TgxCol* Col = Grid->GridCols()->GetCol(2);
    Col->SetControlType(ctPicture);
    Col->SetButtonType(btVertSpin);
    Grid->SetCellValue(2, 1, Variant("Moon"));
    Grid->OnSpinIncrement = [&](TObject*, int, int, TgxSpinButton, Variant& Value, int&, int&,
                                bool& Accept) {
        EXPECT_EQ(Value.AsString(), "Sun");
        Accept = true;
    };
    Grid->Update();
    const TRect R = Grid->CellRect(2, 1);
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(R.Right - 3, R.Top + 2));
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(R.Right - 3, R.Top + 2));
    EXPECT_EQ(Grid->GetCellValue(2, 1).AsString(), "Sun");
}

TEST_F(CellValuesStored, DeletedColumnsAndRowsTakeTheirValuesAlong) {
    Grid->SetStoreData(true);
    for (int C = 1; C <= 3; ++C)
        for (int R = 1; R <= 3; ++R)
            Grid->SetCellValue(C, R, Variant(AnsiString(1, char('a' + C - 1)) + char('0' + R)));
    // Column 2 and row 1 go: old column 3 moves to column 2 and old row 2 to row 1, which gives
    // a2, c2 and c3 below.
    Grid->DeleteCols(2, 2);
    Grid->DeleteRows(1, 1);
    EXPECT_EQ(Grid->GetGridColCount(), 2);
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_EQ(Grid->DataStore()->GetValue(1, 1).AsString(), "a2");
    EXPECT_EQ(Grid->DataStore()->GetValue(2, 1).AsString(), "c2");
    EXPECT_EQ(Grid->DataStore()->GetValue(2, 2).AsString(), "c3");
}

} // namespace

// Cell values read, written and shown through the grid's public path: the
// edit buffer, the grid's own store and the cell-loaded event.
namespace {

using namespace grid;

// Takes real screen grabs through Qt and compares an incremental paint with a full repaint. The
// grid is named Values for message checks.
class CellValuesShown : public ShownGridFixture {
protected:
    void Show(int Cols = 4, int Rows = 4) {
        ShowGrid(Cols, Rows);
        Grid->SetName("Values");
        Grid->SetFocus();
        Settle();
    }
    // Runs pending Qt events before Update, so queued paints and focus changes are done before a
    // read or grab.
    void Settle() {
        QApplication::processEvents();
        Grid->Update();
    }
    QImage Shot() {
        Settle();
        return Grid->Widget()->grab().toImage();
    }
    QImage CellShot(int DisplayCol, int DisplayRow) {
        TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        return Shot().copy(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    }
    // Invalidates the whole grid first, so the crop shows a full repaint for comparison with what
    // an earlier incremental paint left.
    QImage FreshCellShot(int DisplayCol, int DisplayRow) {
        Grid->Invalidate();
        return CellShot(DisplayCol, DisplayRow);
    }
    // Real key presses and releases, one character at a time.
    static void Type(QWidget* W, const char* Text) {
        for (const char* P = Text; *P; ++P) {
            QString T = QString(QChar(*P));
            // Uppercase letters are lowered for the key code, so 'N' and 'n' give Qt::Key_N, while
            // the event's text keeps the typed case.
            int Key = Qt::Key_A + (QChar(*P).toLower().unicode() - 'a');
            QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, T);
            QApplication::sendEvent(W, &Press);
            QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, T);
            QApplication::sendEvent(W, &Release);
        }
    }
    QWidget* Editor() {
        TgxCustomGridControl* C = Grid->GridControl();
        // Answers null unless an in-place control exists, has a control and is visible, so tests
        // can ASSERT that an editor is shown.
        return C && C->Control() && C->GetVisible() ? C->Control()->Widget() : nullptr;
    }
    std::string EditorText() { return Grid->GridControl()->GetValue().AsString(); }
};

TEST_F(CellValuesShown, OutsideTheGridAndForCellsWithoutControlReadsUnassigned) {
    Show();
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 2, Variant("kept"));
    Grid->SetCellControlType(3, 3, ctNone);
    // Columns 5, rows 5 and negatives lie outside the 4 by 4 grid. Cell 3,3 was made ctNone on its
    // own.
    struct Case { int Col, Row; } Cases[] = {{0, 1}, {5, 1}, {1, 0}, {1, 5}, {-1, -1}, {3, 3}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Col) + "," + std::to_string(C.Row));
        EXPECT_TRUE(Grid->GetCellValue(C.Col, C.Row).IsEmpty());
        Grid->SetCellValue(C.Col, C.Row, Variant("x")); // ignored, no fault
    }
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), "kept");
}

TEST_F(CellValuesShown, EditedCurrentCellReadsTheBufferWithoutAskingTheApplication) {
    Show();
    Grid->SetGridMode(gmEdit);
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 2, Variant("old"));
    Grid->SetCurrentCell(2, 2);
    Settle();
    std::vector<int> Edits;
    Grid->OnCellEdit = [&](TObject*, int C, int R, bool ByUser) {
        Edits.push_back(C * 10 + R + (ByUser ? 100 : 0));
    };
    ASSERT_NE(Editor(), nullptr);
    Type(Editor(), "new");
    Settle();
    ASSERT_FALSE(Edits.empty());
    // 122 is data column 2 times 10, plus row 2, plus 100 for ByUser.
    EXPECT_EQ(Edits.front(), 122); // data col 2, row 2, by the user
    int Loaded = 0;
    Grid->OnCellLoaded = [&](TObject*, int, int, Variant&) { ++Loaded; };
    const AnsiString Typed = EditorText();
    EXPECT_NE(Typed, "old");
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), Typed);
    EXPECT_EQ(Loaded, 0);
}

// The editor's copy of an untouched current cell is no edit: the
// application is asked, as for every other cell.
TEST_F(CellValuesShown, UntouchedCurrentCellIsReadFromTheApplication) {
    Show();
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(1, 1);
    Settle();
    ASSERT_NE(Editor(), nullptr);
    // The value lives in a variable, so a changed answer on the second read shows the grid asked
    // the application again.
    AnsiString AppValue = "first";
    int Loaded = 0;
    Grid->OnCellLoaded = [&](TObject*, int, int, Variant& V) { ++Loaded; V = Variant(AppValue); };
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "first");
    AppValue = "second";
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "second");
    // Both reads raised the event: the untouched editor's copy was never used.
    EXPECT_EQ(Loaded, 2);
}

TEST_F(CellValuesShown, ReadingInsideTheCellLoadedHandlerIsRefusedAndTheGridRecovers) {
    Show();
    std::string Message;
    bool Inner = false;
    Grid->OnCellLoaded = [&](TObject*, int C, int R, Variant& V) {
        // Inner marks that the refused read was tried once. The handler still supplies a value, so
        // the outer read succeeds with "app 11".
        if (C == 1 && R == 1 && !Inner) {
            Inner = true;
            try {
                Grid->GetCellValue(2, 1);
            } catch (const EInvalidGridOperation& E) {
                Message = E.what();
            }
        }
        V = Variant(AnsiString("app ") + std::to_string(C) + std::to_string(R));
    };
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "app 11");
    EXPECT_EQ(Message, "Values: Cannot get Cell property value while in OnCellLoaded event");
    // After the refusal a read of 2,1 goes through the handler normally, so the reading flag was
    // lowered.
    EXPECT_EQ(Grid->GetCellValue(2, 1).AsString(), "app 21");
}

TEST_F(CellValuesShown, RowLoadedIsRaisedOnlyWhenTheReadRowChanges) {
    Show();
    std::vector<int> Rows;
    Grid->OnRowLoaded = [&](TObject*, int R) { Rows.push_back(R); };
    Grid->OnCellLoaded = [](TObject*, int, int, Variant& V) { V = Variant("v"); };
    Grid->GetCellValue(1, 2);
    Grid->GetCellValue(2, 2);
    Grid->GetCellValue(1, 3);
    // Two reads in row 2 raise OnRowLoaded once, and the read in row 3 raises it again.
    EXPECT_EQ(Rows, (std::vector<int>{2, 3}));
}

TEST_F(CellValuesShown, WrongTypeFromTheHandlerNamesTheColumnKind) {
    Show();
    Grid->GetCol(Variant(2))->SetControlType(ctCheck);
    Grid->GetCol(Variant(3))->SetControlType(ctPicture);
    // A double 1.5 suits neither a check column nor a picture column, and each message names the
    // column's kind.
    struct Case { int Col; Variant Value; const char* Message; } Cases[] = {
        {2, Variant(1.5),
         "Invalid cell value. A checkbox column requires a value of type TCheckBoxState or string"},
        {3, Variant(1.5),
         "Invalid cell value. A picture column requires a value of type TBitmap or string"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Col);
        Grid->OnCellLoaded = [&](TObject*, int, int, Variant& V) { V = C.Value; };
        std::string Got;
        try {
            Grid->GetCellValue(C.Col, 1);
        } catch (const EInvalidGridOperation& E) {
            Got = E.what();
        }
        EXPECT_EQ(Got, std::string("Values: ") + C.Message);
    }
    // the reading flag was restored: a good value reads again
    Grid->OnCellLoaded = [](TObject*, int, int, Variant& V) { V = Variant("fine"); };
    EXPECT_EQ(Grid->GetCellValue(1, 2).AsString(), "fine");
}

TEST_F(CellValuesShown, StoredIntegerInATextCellReadsAsItsText) {
    Show();
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 2, Variant(42));
    Variant V = Grid->GetCellValue(2, 2);
    EXPECT_EQ(V.Type(), varString);
    EXPECT_EQ(V.AsString(), "42");
}

TEST_F(CellValuesShown, WrittenValueShowsOnANonCurrentCellAndInTheCurrentEditor) {
    Show();
    Grid->SetGridMode(gmEdit);
    // Runs once with storing and once without, writing a non-current cell and then the current
    // cell 1,1.
    for (bool Store : {true, false}) {
        SCOPED_TRACE(Store);
        Grid->SetStoreData(Store);
        Grid->SetCurrentCell(1, 1);
        Settle();
        QImage Empty = CellShot(3, 3);
        Grid->SetCellValue(3, 3, Variant("WWWW"));
        QImage Written = CellShot(3, 3);
        EXPECT_NE(Written, Empty);
        // Only a storing grid can repaint the value from its own store, so only then must the
        // incremental paint equal a full repaint.
        if (Store)
            EXPECT_EQ(Written, FreshCellShot(3, 3));
        Grid->SetCellValue(1, 1, Variant("edit"));
        Settle();
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(EditorText(), "edit");
    }
}

TEST_F(CellValuesShown, WrittenSelectedCellStaysSelectedOnScreen) {
    Show();
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SelectRows(2, 3, true);
    Settle();
    for (int Col : {1, 2}) {
        SCOPED_TRACE(Col);
        Grid->SetCellValue(Col, 2, Variant("WWW"));
        QImage Direct = CellShot(Col, 2);
        // A written cell in a selected row of a list box must look the same as after a full
        // repaint, for both columns.
        EXPECT_EQ(Direct, FreshCellShot(Col, 2));
    }
}

TEST_F(CellValuesShown, CheckAndPictureCellsShowOddValuesAsGrayedAndEmpty) {
    Show();
    Grid->SetStoreData(true);
    Grid->GetCol(Variant(1))->SetControlType(ctCheck);
    Grid->GetCol(Variant(2))->SetControlType(ctPicture);
    // Making 4,1 current keeps the probed cells in columns 1 and 2 from being the current cell.
    Grid->SetCurrentCell(4, 1);
    Grid->SetCellValue(1, 2, Variant(TDateTime{45000.0}));
    Grid->SetCellValue(1, 3, Variant(2));
    Grid->SetCellValue(1, 4, Variant(1));
    QImage Date = FreshCellShot(1, 2);
    // A date draws like the value 2, and 1 draws differently.
    EXPECT_EQ(Date, CellShot(1, 3));
    EXPECT_NE(Date, CellShot(1, 4));

    Grid->SetCellValue(2, 2, Variant("no such picture"));
    // An unknown picture name draws like the empty picture cell 2,3.
    EXPECT_EQ(FreshCellShot(2, 2), CellShot(2, 3));
}

// Null clears a stored text; a number with no whole-number form is no
// check state and shows grayed. Neither raises nor keeps the old value.
TEST_F(CellValuesShown, NullClearsATextAndAnUnfitNumberShowsAsGrayed) {
    Show();
    Grid->SetStoreData(true);
    Grid->GetCol(Variant(1))->SetControlType(ctCheck);
    Grid->SetCurrentCell(4, 1);
    Grid->SetCellValue(1, 4, Variant(2));
    Grid->SetCellValue(2, 2, Variant("WWWW"));
    EXPECT_NO_THROW(Grid->SetCellValue(2, 2, Null()));
    // After Null the cell must not read as a non-empty string, and it must draw like the empty
    // text cell 2,3.
    EXPECT_FALSE(Grid->GetCellValue(2, 2).Type() == varString &&
                 !Grid->GetCellValue(2, 2).AsString().empty());
    EXPECT_EQ(FreshCellShot(2, 2), CellShot(2, 3));

    const double Unfit[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300};
    for (double Value : Unfit) {
        SCOPED_TRACE(Value);
        // Each pass first writes 1, so a cell that then draws like the value 2 in 1,4 was changed
        // by the unfit number.
        Grid->SetCellValue(1, 2, Variant(1));
        EXPECT_NO_THROW(Grid->SetCellValue(1, 2, Variant(Value)));
        EXPECT_EQ(FreshCellShot(1, 2), CellShot(1, 4));
    }
}

TEST_F(CellValuesShown, PlainTextOnACheckCellIsStoredAsTextAndDrawnAsText) {
    Show();
    Grid->GetCol(Variant(1))->SetControlType(ctCheck);
    Grid->SetCurrentCell(4, 1);
    Settle();
    // Before is the empty check cell with storing still off. Text written by SetCellPText must
    // draw differently at once.
    QImage Before = CellShot(1, 2);
    Grid->SetCellPText(1, 2, "WWWW");
    QImage Direct = CellShot(1, 2);
    EXPECT_NE(Direct, Before); // not the grayed box of an empty check cell
    Grid->SetStoreData(true);
    Grid->SetCellPText(1, 3, "WWWW");
    // With storing on, PText on a check cell is kept and read back as the string itself.
    Variant V = Grid->GetCellValue(1, 3);
    EXPECT_EQ(V.Type(), varString);
    EXPECT_EQ(V.AsString(), "WWWW");
}

TEST_F(CellValuesShown, ProgramMoveOfTheCurrentCellReportsOnce) {
    Show();
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(2, 2);
    Settle();
    std::vector<std::string> Log;
    Grid->OnRowChanged = [&](TObject*, int O, int N) { Log.push_back("row " + std::to_string(O) + ">" + std::to_string(N)); };
    Grid->OnColChanged = [&](TObject*, int O, int N) { Log.push_back("col " + std::to_string(O) + ">" + std::to_string(N)); };
    Grid->SetCurrentCell(3, 3);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    // Sorted so the test does not depend on whether the row or the column event comes first. Each
    // must come exactly once.
    std::sort(Log.begin(), Log.end());
    EXPECT_EQ(Log, (std::vector<std::string>{"col 2>3", "row 2>3"}));
    Log.clear();
    // A move to the cell that is already current raises neither event.
    Grid->SetCurrentCell(3, 3);
    EXPECT_TRUE(Log.empty());
}

} // namespace
