/*
 * Tests for TSlidingPanel, a panel that collapses to a thin clickable strip along one edge and
 * expands back to its open size. The first fixture reaches the strip and its arrow box through the
 * panel's child controls and checks their properties, bounds and painted canvas. The second
 * fixture works from the outside, clicking and hovering with mouse events and reading colours from
 * grabbed images. Each fixture builds a fresh form and panel in SetUp, so no test depends on
 * another's state.
 */
#include "components/SlidingPanel.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include "platform/gui/Colors.h"
#include <QImage>
#include <memory>
#include <vector>

namespace {

using components::OpenFrom_t;
using components::TSlidingPanel;

class SlidingPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // Form is the panel's owner and parent, and TearDown deletes only Form, so the panel is
        // never freed on its own.
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 600, 400);
        Panel = new TSlidingPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(20, 10, 150, 120);
        Form->Show();
    }

    void TearDown() override { delete Form; }

    // These helpers depend on child order: the strip must be the panel's first child and the arrow
    // box the strip's first child.
    TPanel* Strip() const { return static_cast<TPanel*>(Panel->Controls(0)); }
    TPaintBox* Arrow() const { return static_cast<TPaintBox*>(Strip()->Controls(0)); }
    void ClickStrip() { ClickAt(Strip()->Widget(), QPoint(2, 2)); }

    TForm* Form = nullptr;
    TSlidingPanel* Panel = nullptr;
};

TEST_F(SlidingPanelTest, StartsOpenFromTheLeftWithAnEightPixelStrip) {
    EXPECT_EQ(Panel->OpenFrom(), components::ofLeft);
    EXPECT_EQ(Panel->OpenSize(), 150);
    EXPECT_EQ(Panel->HighlightColor(), clHighlight);
    EXPECT_EQ(Panel->HighlightArrowColor(), clHighlightText);
    EXPECT_FALSE(Panel->Collapsed());
    EXPECT_EQ(Strip()->Align(), alLeft);
    EXPECT_EQ(Strip()->Width(), 8);
    EXPECT_EQ(Strip()->BevelOuter(), bvNone);
    // The arrow box sits in the middle of the strip, and stays there as
    // the panel grows.
    EXPECT_EQ(Arrow()->BoundsRect(),
              Rect(1, (Strip()->Height() - 9) / 2, 7, (Strip()->Height() - 9) / 2 + 9));
    Panel->SetHeight(320);
    // The check allows one pixel either way after the strip grows with the panel.
    EXPECT_NEAR(Arrow()->Top(), (Strip()->Height() - 9) / 2, 1);
}

TEST_F(SlidingPanelTest, ClickOnTheStripCollapsesToTheStripAndOpensAgain) {
    // A raised outer bevel of width 1 around the strip: 8 + 2.
    ClickStrip();
    // Collapsing from the left keeps the left edge at 20 and the height of 120, so the right edge
    // becomes 20 + 10 = 30.
    EXPECT_EQ(Panel->BoundsRect(), Rect(20, 10, 30, 130));
    EXPECT_TRUE(Panel->Collapsed());
    ClickStrip();
    EXPECT_EQ(Panel->BoundsRect(), Rect(20, 10, 170, 130));
    EXPECT_FALSE(Panel->Collapsed());
    // A click on the arrow does the same.
    ClickAt(Arrow()->Widget(), QPoint(2, 2));
    EXPECT_TRUE(Panel->Collapsed());
}

// One collapse case: the edge to open from, the bounds expected after Collapse, and the OpenSize
// expected after SetOpenFrom.
struct TEdgeCase {
    const char* Name;
    OpenFrom_t Edge;
    TRect CollapsedBounds;
    int OpenSize;
};

class SlidingPanelEdge : public SlidingPanelTest,
                         public ::testing::WithParamInterface<TEdgeCase> {};

TEST_P(SlidingPanelEdge, CollapseKeepsTheEdgeOppositeTheStrip) {
    const TEdgeCase& C = GetParam();
    const TRect Open = Panel->BoundsRect();
    // Changing the edge at run time takes the present size as the open size.
    Panel->SetOpenFrom(C.Edge);
    // OpenSize is the width for left and right edges (150) and the height for top and bottom edges
    // (120).
    EXPECT_EQ(Panel->OpenSize(), C.OpenSize);
    Panel->Collapse();
    EXPECT_EQ(Panel->BoundsRect(), C.CollapsedBounds);
    EXPECT_TRUE(Panel->Collapsed());
    // A second Collapse, like the second Expand below, must leave the bounds unchanged.
    Panel->Collapse();
    EXPECT_EQ(Panel->BoundsRect(), C.CollapsedBounds);
    Panel->Expand();
    EXPECT_EQ(Panel->BoundsRect(), Open);
    Panel->Expand();
    EXPECT_EQ(Panel->BoundsRect(), Open);
}

// The name generator uses each case's Name, so the results read as
// Edges/SlidingPanelEdge.CollapseKeepsTheEdgeOppositeTheStrip/Left and so on.
INSTANTIATE_TEST_SUITE_P(
    Edges, SlidingPanelEdge,
    ::testing::Values(TEdgeCase{"Left", components::ofLeft, Rect(20, 10, 30, 130), 150},
                      TEdgeCase{"Right", components::ofRight, Rect(160, 10, 170, 130), 150},
                      TEdgeCase{"Top", components::ofTop, Rect(20, 10, 170, 20), 120},
                      TEdgeCase{"Bottom", components::ofBottom, Rect(20, 120, 170, 130), 120}),
    [](const ::testing::TestParamInfo<TEdgeCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SlidingPanelTest, StripFollowsThePanelsColourAndFont) {
    Panel->SetColor(clYellow);
    EXPECT_EQ(Strip()->Color(), clYellow);
    Panel->Font()->SetColor(clMaroon);
    EXPECT_EQ(Strip()->Font()->Color(), clMaroon);
}

TEST_F(SlidingPanelTest, StripLightsUpWhileTheMouseIsOverIt) {
    Panel->SetColor(clSilver);
    Panel->Font()->SetColor(clBlack);
    Panel->SetHighlightColor(clNavy);
    Panel->SetHighlightArrowColor(clYellow);
    // The move sets the mouse capture to the strip, which is how the strip detects the later move
    // that leaves it.
    SendMouse(Strip()->Widget(), QEvent::MouseMove, QPoint(3, 30), Qt::NoButton);
    EXPECT_EQ(GetCaptureControl(), Strip());
    EXPECT_EQ(Strip()->Color(), clNavy);
    EXPECT_EQ(Strip()->Font()->Color(), clYellow);
    // Moves inside keep it lit; the first one outside puts it out.
    SendMouse(Strip()->Widget(), QEvent::MouseMove, QPoint(7, 60), Qt::NoButton);
    EXPECT_EQ(Strip()->Color(), clNavy);
    SendMouse(Strip()->Widget(), QEvent::MouseMove, QPoint(8, 60), Qt::NoButton);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    // Unlit, the strip returns to the panel's own colour and font colour.
    EXPECT_EQ(Strip()->Color(), clSilver);
    EXPECT_EQ(Strip()->Font()->Color(), clBlack);
    // The arrow box lights the strip as well.
    SendMouse(Arrow()->Widget(), QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    EXPECT_EQ(Strip()->Color(), clNavy);
}

struct TArrowCase {
    const char* Name;
    OpenFrom_t Edge;
    bool Collapsed;
    // Lit and Dark are pixels of the arrow box, given in its own coordinates.
    TPoint Lit;  // inside the arrow
    TPoint Dark; // inside the other way's arrow, outside this one
};

class SlidingPanelArrow : public SlidingPanelTest,
                          public ::testing::WithParamInterface<TArrowCase> {};

TEST_P(SlidingPanelArrow, PointsTheWayThePanelWillMove) {
    const TArrowCase& C = GetParam();
    Panel->SetColor(clSilver);
    Panel->Font()->SetColor(clBlack);
    Panel->SetOpenFrom(C.Edge);
    if (C.Collapsed) Panel->Collapse();
    // Painting the box onto its canvas first lets Pixels read the arrow just drawn.
    Arrow()->Perform(WM_PAINT);
    TCanvas* Canvas = Arrow()->Canvas();
    EXPECT_EQ(Canvas->Pixels(C.Lit.X, C.Lit.Y), clBlack);
    EXPECT_EQ(Canvas->Pixels(C.Dark.X, C.Dark.Y), clSilver);
}

// Left and right arrows in a 6 x 9 box, up and down arrows in a 9 x 6 box.
const TPoint LeftOnly = Point(4, 2), RightOnly = Point(1, 2);
// When open, the arrow points toward the panel's own edge; when collapsed, it points the other
// way. The table below pairs each case's Lit and Dark points to match.
const TPoint UpOnly = Point(2, 4), DownOnly = Point(2, 1);

INSTANTIATE_TEST_SUITE_P(
    Arrows, SlidingPanelArrow,
    ::testing::Values(TArrowCase{"LeftOpen", components::ofLeft, false, LeftOnly, RightOnly},
                      TArrowCase{"LeftCollapsed", components::ofLeft, true, RightOnly, LeftOnly},
                      TArrowCase{"TopOpen", components::ofTop, false, UpOnly, DownOnly},
                      TArrowCase{"TopCollapsed", components::ofTop, true, DownOnly, UpOnly},
                      TArrowCase{"RightOpen", components::ofRight, false, RightOnly, LeftOnly},
                      TArrowCase{"RightCollapsed", components::ofRight, true, LeftOnly, RightOnly},
                      TArrowCase{"BottomOpen", components::ofBottom, false, DownOnly, UpOnly},
                      TArrowCase{"BottomCollapsed", components::ofBottom, true, UpOnly, DownOnly}),
    [](const ::testing::TestParamInfo<TArrowCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SlidingPanelTest, RunTimeResizeLeavesOpenSizeAlone) {
    Panel->SetWidth(90);
    // At run time the open size and the present width are kept apart; only Expand applies
    // OpenSize.
    Panel->SetOpenSize(200);
    EXPECT_EQ(Panel->Width(), 90);
    EXPECT_EQ(Panel->OpenSize(), 200);
}

} // namespace

// The sliding panel on a shown form, worked through its click strip with
// real mouse events and read back from its bounds and its pixels.
namespace components {
namespace {

class SlidingPanelShown : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 500, 400);
        Panel = new TSlidingPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(100, 50, 150, 120);
        ShowActive(*Form);
    }
    // Bounds are returned as left, top, width, height so that they can be compared with the
    // tables.
    std::vector<int> Bounds() const {
        return {Panel->Left(), Panel->Top(), Panel->Width(), Panel->Height()};
    }
    // A point in the middle of the strip, in the panel's coordinates.
    QPoint StripPoint() const {
        // The strip lies inside the bevel and is 8 thick, so the offset B + 4 falls mid-thickness
        // and B + 3 lies near its start. Example: open from the right with B 1 and width 150 gives
        // (145, 4).
        const int B = Panel->BevelWidth();
        switch (Panel->OpenFrom()) {
        case ofLeft:
            return {B + 4, B + 3};
        case ofRight:
            return {Panel->Width() - B - 4, B + 3};
        case ofTop:
            return {B + 3, B + 4};
        default:
            return {B + 3, Panel->Height() - B - 4};
        }
    }
    void ClickStrip() {
        QWidget* W = Panel->Widget()->childAt(StripPoint());
        // A fatal assertion here ends only this helper, not the test that calls it.
        ASSERT_NE(W, nullptr);
        ClickAt(W, W->mapFrom(Panel->Widget(), StripPoint()));
    }
    TColor PixelAt(int X, int Y) const {
        const QImage I = Panel->Widget()->grab().toImage();
        // The pixel is packed with red in the low byte, green next and blue above that, the layout
        // the comparisons with TColor constants expect.
        const QRgb P = I.pixel(X, Y);
        return static_cast<TColor>(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16));
    }
    // The arrow box's pixel (X, Y): the box is centred in the strip.
    TColor ArrowPixel(int X, int Y) const {
        const int B = Panel->BevelWidth();
        const bool Across = Panel->OpenFrom() == ofLeft || Panel->OpenFrom() == ofRight;
        const int BoxW = Across ? 6 : 9, BoxH = Across ? 9 : 6;
        int StripL = B, StripT = B, StripW = 8, StripH = 8;
        if (Across)
            StripH = Panel->Height() - 2 * B;
        else
            StripW = Panel->Width() - 2 * B;
        if (Panel->OpenFrom() == ofRight) StripL = Panel->Width() - B - 8;
        if (Panel->OpenFrom() == ofBottom) StripT = Panel->Height() - B - 8;
        // Example, open from the left with B 1 and height 120: the strip is 118 high, so the box
        // pixel (X, Y) is at (2 + X, 55 + Y); open from the top with width 150 it is at (71 + X, 2
        // + Y).
        return PixelAt(StripL + (StripW - BoxW) / 2 + X, StripT + (StripH - BoxH) / 2 + Y);
    }

    std::unique_ptr<TForm> Form;
    TSlidingPanel* Panel = nullptr;
};

TEST_F(SlidingPanelShown, StripClicksCollapseAndExpandKeepingTheFarEdge) {
    struct Case {
        OpenFrom_t From;
        std::vector<int> Collapsed;
        std::vector<int> Opened;
    } Cases[] = {
        {ofLeft, {100, 50, 10, 120}, {100, 50, 150, 120}},
        {ofRight, {240, 50, 10, 120}, {100, 50, 150, 120}},
        {ofTop, {100, 50, 150, 10}, {100, 50, 150, 120}},
        {ofBottom, {100, 160, 150, 10}, {100, 50, 150, 120}},
    };
    for (const Case& C : Cases) {
        // Every case resets the bounds because the previous case ends with its own edge and size.
        Panel->SetBounds(100, 50, 150, 120);
        Panel->SetOpenFrom(C.From);
        EXPECT_FALSE(Panel->Collapsed());
        ClickStrip();
        // Open from the right, the right edge stays at 250, giving left 240; open from the bottom,
        // the bottom edge stays at 170, giving top 160.
        EXPECT_EQ(Bounds(), C.Collapsed) << int(C.From);
        EXPECT_TRUE(Panel->Collapsed());
        ClickStrip();
        EXPECT_EQ(Bounds(), C.Opened) << int(C.From);
        EXPECT_FALSE(Panel->Collapsed());
    }
}

TEST_F(SlidingPanelShown, CollapsedSizeCountsTheBevels) {
    EXPECT_EQ(Panel->OpenSize(), 150);
    // Collapsed size is the strip's 8 plus twice each present bevel's width: 8 + 2 * 1 = 10 here,
    // 8 + 2 * (2 + 2) = 16 with both bevels at width 2, and 8 + 2 * 2 = 12 with the outer one
    // removed.
    EXPECT_EQ(Panel->GetCollapsedSize(), 10);
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    EXPECT_EQ(Panel->GetCollapsedSize(), 16);
    Panel->SetBevelOuter(bvNone);
    EXPECT_EQ(Panel->GetCollapsedSize(), 12);
    // A size reached by other means counts too.
    Panel->SetWidth(12);
    // Any width equal to the collapsed size counts as collapsed, so Collapse has nothing to do and
    // Expand restores OpenSize.
    EXPECT_TRUE(Panel->Collapsed());
    Panel->Collapse();
    EXPECT_EQ(Panel->Width(), 12);
    Panel->Expand();
    EXPECT_EQ(Panel->Width(), 150);
    Panel->Expand();
    EXPECT_EQ(Panel->Width(), 150);
}

TEST_F(SlidingPanelShown, ChangingTheEdgeTakesThePresentSize) {
    Panel->SetOpenFrom(ofTop);
    // Switching to the top takes the present height of 120 as OpenSize.
    EXPECT_EQ(Panel->OpenSize(), 120);
    Panel->Collapse();
    EXPECT_EQ(Panel->Height(), 10);
    Panel->Expand();
    EXPECT_EQ(Panel->Height(), 120);
    Panel->SetWidth(90);
    Panel->SetOpenFrom(ofRight);
    EXPECT_EQ(Panel->OpenSize(), 90);
    // At run time OpenSize does not resize the panel.
    Panel->SetOpenSize(200);
    EXPECT_EQ(Panel->Width(), 90);
    Panel->Collapse();
    Panel->Expand();
    // The next Expand applies the OpenSize set while the panel was open.
    EXPECT_EQ(Panel->Width(), 200);
}

TEST_F(SlidingPanelShown, ArrowPointsTheWayThePanelWillMove) {
    // Probe pixels that tell the triangles apart: (1, 1) lies on the right
    // and down arrows only; (4, 1) on the left, up and down arrows.
    const TColor Ink = ColorToRGB(Panel->Font()->Color());
    struct Case {
        OpenFrom_t From;
        bool Collapsed;
        bool At11, At41;
    } Cases[] = {
        {ofLeft, false, false, true},  {ofLeft, true, true, false},   {ofRight, false, true, false},
        {ofRight, true, false, true},  {ofTop, false, false, true},   {ofTop, true, true, true},
        {ofBottom, false, true, true}, {ofBottom, true, false, true},
    };
    for (const Case& C : Cases) {
        Panel->SetBounds(100, 50, 150, 120);
        Panel->SetOpenFrom(C.From);
        if (C.Collapsed) Panel->Collapse();
        EXPECT_EQ(ArrowPixel(1, 1) == Ink, C.At11) << int(C.From) << " collapsed " << C.Collapsed;
        EXPECT_EQ(ArrowPixel(4, 1) == Ink, C.At41) << int(C.From) << " collapsed " << C.Collapsed;
        // Expand leaves each case open, so the next case starts from an open panel.
        Panel->Expand();
    }
}

TEST_F(SlidingPanelShown, StripLightsUpUnderTheMouse) {
    Panel->SetColor(clSilver);
    Panel->SetHighlightColor(clNavy);
    Panel->SetHighlightArrowColor(clYellow);
    const QPoint P = StripPoint();
    QWidget* Strip = Panel->Widget()->childAt(P);
    ASSERT_NE(Strip, nullptr);
    EXPECT_EQ(PixelAt(P.x(), P.y()), clSilver);
    SendMouse(Strip, QEvent::MouseMove, Strip->mapFrom(Panel->Widget(), P), Qt::NoButton);
    EXPECT_EQ(PixelAt(P.x(), P.y()), clNavy);
    EXPECT_EQ(ArrowPixel(4, 4), clYellow);
    // A move that reports a place outside the strip puts it back.
    SendMouse(Strip, QEvent::MouseMove, QPoint(40, 5), Qt::NoButton);
    EXPECT_EQ(PixelAt(P.x(), P.y()), clSilver);
    // Unlit, the arrow is drawn again in the font colour.
    EXPECT_EQ(ArrowPixel(4, 4), ColorToRGB(Panel->Font()->Color()));
}

TEST_F(SlidingPanelShown, TheArrowWorksAsTheStripDoes) {
    Panel->SetColor(clSilver);
    Panel->SetHighlightColor(clNavy);
    // The arrow's middle, in the panel's coordinates.
    const QPoint Arrow(Panel->BevelWidth() + 1 + 3, Panel->BevelWidth() + (118 - 9) / 2 + 4);
    QWidget* W = Panel->Widget()->childAt(Arrow);
    ASSERT_NE(W, nullptr);
    SendMouse(W, QEvent::MouseMove, W->mapFrom(Panel->Widget(), Arrow), Qt::NoButton);
    EXPECT_EQ(PixelAt(StripPoint().x(), StripPoint().y()), clNavy);
    ClickAt(W, W->mapFrom(Panel->Widget(), Arrow));
    EXPECT_TRUE(Panel->Collapsed());
    // A click on the arrow collapses the panel to the 10-pixel strip, as a click on the strip
    // does.
    EXPECT_EQ(Panel->Width(), 10);
}

TEST_F(SlidingPanelShown, StripFollowsThePanelsColourAndFont) {
    const QPoint P = StripPoint();
    (void)Panel->Widget()->grab(); // painted once in the old colour
    Panel->SetColor(clTeal);
    EXPECT_EQ(PixelAt(P.x(), P.y()), clTeal);
    // (100, 60) lies in the panel body away from the strip, which must turn teal as well.
    EXPECT_EQ(PixelAt(100, 60), clTeal);
    Panel->Font()->SetColor(clRed);
    EXPECT_EQ(ArrowPixel(4, 4), clRed);
}

TEST_F(SlidingPanelShown, WhileDesignedTheWidthFollowsOpenSize) {
    // The subclass exposes SetDesigning so that the panel can be tested while designed.
    struct DesignForm : TForm {
        using TComponent::SetDesigning;
        using TForm::TForm;
    };
    DesignForm Designer(nullptr);
    Designer.SetDesigning(true);
    auto* P = new TSlidingPanel(&Designer);
    P->SetParent(&Designer);
    // A panel with no bounds set starts 150 wide.
    EXPECT_EQ(P->Width(), 150);
    P->SetOpenSize(180);
    EXPECT_EQ(P->Width(), 180);
    P->SetOpenSize(200);
    EXPECT_EQ(P->Width(), 200);
    P->SetWidth(90);
    // While designing, resizing the panel changes OpenSize, and SetOpenSize resizes the panel.
    EXPECT_EQ(P->OpenSize(), 90);
    P->SetWidth(120);
    EXPECT_EQ(P->OpenSize(), 120);
    P->SetOpenFrom(ofTop);
    P->SetOpenSize(60);
    EXPECT_EQ(P->Height(), 60);
    // From the top, OpenSize drives the height and leaves the width alone.
    EXPECT_EQ(P->Width(), 120);
}

} // namespace
} // namespace components
