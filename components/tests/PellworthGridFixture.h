#pragma once
// A company grid on a form, the way most grid tests start: a 600 x 400 form
// with a 400 x 300 grid at its top left. Fixtures add what they need (a
// shown form, the grid's size, a name) in their own SetUp after this one's.
#include "components/PellworthGrid.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>

template <class TGrid = components::TPellworthGrid>
class PellworthGridOnForm : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Grid = new TGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override { delete Form; }

    // Resizes the grid so that its window shows exactly Rows data rows.
    void ShowRows(int Rows) {
        const int Height = Grid->RowHeights(0) + Rows * Grid->RowHeights(1) + 2;
        Grid->SetBounds(0, 0, 400, Height + (Grid->Height() - Grid->ClientHeight()));
        ASSERT_EQ(static_cast<int>(Grid->GetVisibleRows()), Rows);
    }

    TForm* Form = nullptr;
    TGrid* Grid = nullptr;
};
