#pragma once
// A draw grid on a shown form, offscreen, with the timer service and the
// clock under the test's control, and helpers that drive it with window
// messages and look at what it painted.
#include "grid/foundation/DrawGrid.h"
#include "grid/foundation/InplaceEdit.h"
#include "grid/foundation/StringGrid.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/TimerService.h"
#include "platform/gui/WindowScroll.h"
#include "platform/gui/testing/WindowAgainstRepaint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gridtest {

using namespace grid;

// Keeps every cell the grid painted since the last Reset.
struct TPaintLog {
    std::vector<std::pair<int, int>> Cells;
    void Reset() { Cells.clear(); }
    int Count() const { return static_cast<int>(Cells.size()); }
    std::set<int> Rows() const {
        std::set<int> R;
        for (const auto& C : Cells)
            R.insert(C.second);
        return R;
    }
};

// Runs Call and gives the message of the grid error it raised ("" for none).
inline std::string GridErrorText(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const EInvalidGridOperation& E) {
        return E.Message.c_str();
    }
    return "";
}

// Draw and string grids with their protected operations in reach.
class TProbeDrawGrid : public TDrawGrid_ts {
public:
    using TDrawGrid_ts::TDrawGrid_ts;
    using TCustomGrid_ts::AdjustSize;
    using TCustomGrid_ts::CalcSizingState;
    using TCustomGrid_ts::MouseDown;
};

class TProbeStringGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
};

template <class TGrid = TProbeDrawGrid> class GridOnForm : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Grid = new TGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->OnDrawCell = [this](TObject*, int ACol, int ARow, TRect, TGridDrawState) {
            Painted.Cells.emplace_back(ACol, ARow);
        };
        Form->Show();
        Grid->SetFocus();
    }

    void TearDown() override { delete Form; }

    // Paints whatever is waiting to be painted, now.
    void Flush() {
        Grid->Update();
    }

    // Paints the whole grid now and forgets what was painted.
    void PaintAll() {
        Grid->Invalidate();
        Grid->Update();
        Painted.Reset();
    }

    void MouseDown(int X, int Y, unsigned Keys = 0) {
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(X, Y));
    }
    void MouseMove(int X, int Y, unsigned Keys = MK_LBUTTON) {
        Grid->Perform(WM_MOUSEMOVE, Keys, PointToLParam(X, Y));
    }
    void MouseUp(int X, int Y) { Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y)); }

    void Key(Word K, TShiftState Shift = {}) { Grid->KeyDown(K, Shift); }

    // The first client point where the window shows other than a full
    // repaint of the grid draws ("" when none); a shown editor's cell is
    // the editor's.
    std::string DiffersFromRepaint() {
        Flush();
        testing_support::WindowAgainstRepaint Compared(*Grid);
        const int W = Compared.Width(), H = Compared.Height();
        TRect Editor = Rect(0, 0, 0, 0);
        if (TInplaceEdit* E = Grid->InplaceEditor(); E && E->Visible())
            Editor = Rect(E->Left(), E->Top(), E->Left() + E->Width(), E->Top() + E->Height());
        const TRect Focus = FocusOutline();
        auto DrawnAt = [&](int X, int Y) { return Compared.Drawn(X, Y); };
        // The focus outline is dotted in step with the window's pixels: one
        // scrolled by an odd number of pixels shows its dots one pixel on,
        // the same outline as a repaint draws.
        auto ShownAt = [&](int X, int Y) { return Compared.Shown(X, Y); };
        // A pixel and its neighbour along the outline have traded places
        // (an outline missing altogether trades nothing).
        auto Swapped = [&](int X, int Y, int NX, int NY) {
            return NX >= 0 && NX < W && NY >= 0 && NY < H && ShownAt(X, Y) == DrawnAt(NX, NY) &&
                   ShownAt(NX, NY) == DrawnAt(X, Y);
        };
        // Over text the neighbours differ and trade nothing; there the
        // outline one pixel on inverts just the pixels the repaint leaves,
        // so a pixel and its neighbour are both inverted (an outline
        // missing altogether inverts every other pixel only).
        auto Inverted = [&](int X, int Y) {
            return X >= 0 && X < W && Y >= 0 && Y < H && ShownAt(X, Y) == (DrawnAt(X, Y) ^ 0xFFFFFFu);
        };
        auto OneOn = [&](int X, int Y, int NX, int NY) {
            return Swapped(X, Y, NX, NY) || (Inverted(X, Y) && Inverted(NX, NY));
        };
        auto ShiftedDot = [&](int X, int Y) {
            if (Focus.Right <= Focus.Left || X < Focus.Left || X >= Focus.Right || Y < Focus.Top ||
                Y >= Focus.Bottom)
                return false;
            if (Y == Focus.Top || Y == Focus.Bottom - 1)
                if (OneOn(X, Y, X - 1, Y) || OneOn(X, Y, X + 1, Y)) return true;
            if (X == Focus.Left || X == Focus.Right - 1)
                if (OneOn(X, Y, X, Y - 1) || OneOn(X, Y, X, Y + 1)) return true;
            return false;
        };
        return Compared.Describe(Editor, ShiftedDot);
    }

    // Where the grid draws its dotted focus outline (empty for none): the
    // current cell, or the selected rows with row select.
    TRect FocusOutline() {
        const TGridOptions O = Grid->Options();
        if (!Grid->DefaultDrawing() || !Grid->IsActiveControl()) return Rect(0, 0, 0, 0);
        if (O.Contains(goRowSelect)) {
            const TGridRect S = Grid->Selection();
            return Grid->BoxRect(S.Left, S.Top, S.Right, S.Bottom);
        }
        if (O.Contains(goEditing) && O.Contains(goAlwaysShowEditor)) return Rect(0, 0, 0, 0);
        return Grid->CellRect(Grid->Col(), Grid->Row());
    }

    TForm* Form = nullptr;
    TGrid* Grid = nullptr;
    TPaintLog Painted;
};

} // namespace gridtest
