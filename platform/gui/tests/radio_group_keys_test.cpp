// The arrow keys in a radio group choose the next or previous item, round
// the ends, wherever the items lie, and each choice fires OnClick once.
#include "GuiTestSupport.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"

#include <QApplication>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Builds a shown form with a three-item radio group that holds the focus, and records ItemIndex
// each time OnClick fires.
class RadioGroupKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 400, 300);
        Group = new TRadioGroup(Form);
        Group->SetParent(Form);
        Group->SetBounds(10, 10, 300, 120);
        for (const char* Item : {"One", "Two", "Three"})
            Group->Items()->Add(Item);
        // Two columns: "Three" stands beside "One", not below "Two".
        Group->SetColumns(2);
        Group->OnClick = [this](TObject*) { Clicks.push_back(Group->ItemIndex()); };
        ShowActive(*Form);
        // The group gets the focus so that Key's presses reach its buttons.
        Group->SetFocus();
    }
    void TearDown() override { delete Form; }

    // Presses the key on whatever widget holds the focus, then lets events run so that the index
    // and OnClick have settled before a check.
    static void Key(int K) {
        TypeKey(QApplication::focusWidget(), K);
        QApplication::processEvents();
    }

    TForm* Form = nullptr;
    TRadioGroup* Group = nullptr;
    std::vector<int> Clicks;
};

TEST_F(RadioGroupKeys, ArrowsStepThroughTheItemsRoundTheEnds) {
    Group->SetItemIndex(0);
    // Cleared after SetItemIndex, so the expected list holds only what the arrow keys chose.
    Clicks.clear();
    struct Step {
        int Key;
        int Index;
    };
    // Down and Right step forward, Up and Left step back, and the index wraps at both ends
    // whatever the layout: Right from 2 gives 0, Up from 0 gives 2.
    for (const Step& S : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Right, 0},
                          Step{Qt::Key_Up, 2}, Step{Qt::Key_Left, 1}}) {
        Key(S.Key);
        EXPECT_EQ(Group->ItemIndex(), S.Index);
        QWidget* Focus = QApplication::focusWidget();
        ASSERT_NE(Focus, nullptr);
        // The focus moves with the choice to the chosen item's button.
        EXPECT_EQ(qobject_cast<QRadioButton*>(Focus)->text(),
                  Group->Items()->Strings(S.Index).c_str());
    }
    // Each of the five presses fired OnClick once.
    EXPECT_EQ(Clicks, (std::vector<int>{1, 2, 0, 2, 1}));
}

TEST_F(RadioGroupKeys, AClickHandlerMayRebuildTheItems) {
    // The handler adds an item while the click is handled; the choice must still fire OnClick
    // once, by key and by mouse alike.
    Group->OnClick = [this](TObject*) {
        Clicks.push_back(Group->ItemIndex());
        Group->Items()->Add("More");
    };
    struct Choice {
        const char* How;
        std::function<void()> Choose;
    };
    for (const Choice& C : std::vector<Choice>{
             {"key", [] { Key(Qt::Key_Down); }},
             {"mouse", [this] {
                  // The button is looked up afresh by its visible text, since adding items can
                  // rebuild the buttons.
                  QRadioButton* Next = nullptr;
                  for (QRadioButton* B : Group->Widget()->findChildren<QRadioButton*>())
                      if (B->isVisible() && B->text() == "Two") Next = B;
                  ASSERT_NE(Next, nullptr);
                  // Pressed near the left edge at mid-height, where the button's indicator is.
                  ClickAt(Next, QPoint(6, Next->height() / 2));
                  QApplication::processEvents();
              }},
         }) {
        Group->SetItemIndex(0);
        Group->SetFocus();
        const int Before = Group->Items()->Count();
        Clicks.clear();
        C.Choose();
        // Exactly one OnClick for the choice, even though the items changed inside it.
        EXPECT_EQ(Clicks.size(), 1u) << C.How;
        EXPECT_EQ(Group->Items()->Count(), Before + 1) << C.How;
    }
}

} // namespace
