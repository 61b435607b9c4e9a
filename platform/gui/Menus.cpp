/*
 * Keeps a tree of menu items with parent links and turns it into Qt menus. The root item of each
 * TMenu points back to its menu. Any change to an item calls Changed, which climbs to that root
 * and calls ItemsChanged. TMainMenu then rebuilds its whole menu bar, while TPopupMenu builds a
 * new QMenu on each Popup. An item owns its sub-items: deleting an item deletes its sub-items, and
 * each item unhooks itself from its parent.
 */
#include "platform/gui/Menus.h"

#include "platform/gui/Accelerators.h"
#include "platform/gui/QtApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include <algorithm>

// ---- TMenuItem ------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    Destroying();
    // Leaving the parent runs Delete there, which calls Changed on the parent. Clear then deletes
    // the sub-items.
    if (FParent) FParent->Remove(this);
    Clear();
}

TMenuItem* TMenuItem::Items(int Index) const {
    // This throws instead of returning nullptr, so Delete and Remove fail before they change
    // anything.
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

int TMenuItem::MenuIndex() const {
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    // Walking up from this rejects putting an item under itself or under one of its own
    // descendants. For example, with B under A, B->Insert(0, A) passes the parent check, because A
    // has no parent, but throws here.
    for (const TMenuItem* P = this; P; P = P->FParent)
        if (P == Item) throw EMenuError("Menu inserted twice");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Changed();
}

void TMenuItem::Delete(int Index) {
    TMenuItem* Item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    Item->FParent = nullptr;
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
    const int Index = IndexOf(Item);
    if (Index < 0) throw EMenuError("Sub-menu is not in menu");
    Delete(Index);
}

void TMenuItem::Clear() {
    // Each deleted sub-item's destructor removes it from FItems through Remove, so the vector
    // shrinks and the loop ends.
    while (!FItems.empty())
        delete FItems.back();
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* Root = this;
    while (Root->FParent)
        Root = Root->FParent;
    // Only a menu's root item has FMenu set, so a tree that is not under a menu gives nullptr.
    return Root->FMenu;
}

void TMenuItem::SetCaption(const AnsiString& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Changed();
}

void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Changed();
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

void TMenuItem::Changed() {
    // Nothing is rebuilt while this item or its menu is being destroyed.
    if (ComponentState().Contains(csDestroying)) return;
    if (TMenu* Menu = GetParentMenu(); Menu && !Menu->ComponentState().Contains(csDestroying))
        Menu->ItemsChanged();
}

// ---- TMenu ------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    delete FItems;
}

// Hidden items are skipped and "-" items become separators. Items with sub-items become sub-menus,
// filled recursively. Any other item becomes an action that calls Click.
void TMenu::Fill(QMenu* Menu, TMenuItem* Item) {
    for (int I = 0; I < Item->Count(); ++I) {
        TMenuItem* Sub = Item->Items(I);
        if (!Sub->Visible()) continue;
        if (Sub->IsLine()) {
            Menu->addSeparator();
            continue;
        }
        if (Sub->Count() > 0) {
            QMenu* Child = Menu->addMenu(ToQString(Sub->Caption()));
            Child->setEnabled(Sub->Enabled());
            Fill(Child, Sub);
            continue;
        }
        QAction* Action = Menu->addAction(ToQString(Sub->Caption()));
        Action->setEnabled(Sub->Enabled());
        // Only a checked item is made checkable, so unchecked items show no check box.
        Action->setCheckable(Sub->Checked());
        Action->setChecked(Sub->Checked());
        // Using the action as the connection context ties the connection's lifetime to the action.
        QObject::connect(Action, &QAction::triggered, Action,
                         [Sub](bool) { SafeCall(Sub, [Sub] { Sub->Click(); }); });
    }
}

// ---- TMainMenu --------------------------------------------------------------------

namespace {

// The bar's titles mark no accelerator for Qt: Qt would make each marked
// letter a shortcut of its own, which takes Alt and the letter before any
// control of the form is offered it, and only in the case it was written
// in. The form offers the letter to the menu after its controls
// (DialogChar). The caption as written is kept for drawing, so the letter
// still shows underlined.
constexpr const char* DrawnCaption = "drawnCaption";

class TMenuBarWidget : public QMenuBar {
protected:
    // The bar draws the caption as written, which was stored in the DrawnCaption property, instead
    // of the action's text without the accelerator.
    void initStyleOption(QStyleOptionMenuItem* Option, const QAction* Action) const override {
        QMenuBar::initStyleOption(Option, Action);
        if (const QVariant Caption = Action->property(DrawnCaption); Caption.isValid())
            Option->text = Caption.toString();
    }
};

} // namespace

struct TMainMenu::TQt {
    // QPointer turns null if Qt deletes the bar, and every use checks it.
    QPointer<QMenuBar> Bar;
    // The bar's action of each top item shown, in the bar's order.
    std::vector<std::pair<TMenuItem*, QPointer<QAction>>> Tops;
};

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), FQt(std::make_unique<TQt>()) {}

TMainMenu::~TMainMenu() {
    Destroying();
    delete FQt->Bar.data();
}

QWidget* TMainMenu::MenuBarWidget() {
    if (!FQt->Bar) {
        EnsureQtApplication();
        FQt->Bar = new TMenuBarWidget();
        // Before the bar exists, ItemsChanged returns at once, so the bar is filled here for the
        // first time.
        ItemsChanged();
    }
    return FQt->Bar;
}

// The bar is cleared and refilled from the items on every change, and Tops is rebuilt to match.
void TMainMenu::ItemsChanged() {
    QMenuBar* Bar = FQt->Bar;
    if (!Bar) return;
    Bar->clear();
    FQt->Tops.clear();
    TMenuItem* Root = Items();
    for (int I = 0; I < Root->Count(); ++I) {
        TMenuItem* Top = Root->Items(I);
        // Top-level separators and hidden items get no place on the bar.
        if (!Top->Visible() || Top->IsLine()) continue;
        QAction* Action;
        if (Top->Count() > 0) {
            QMenu* Menu = Bar->addMenu(CaptionWithoutAccel(Top->Caption()));
            Menu->setEnabled(Top->Enabled());
            Fill(Menu, Top);
            Action = Menu->menuAction();
        } else {
            Action = Bar->addAction(CaptionWithoutAccel(Top->Caption()));
            Action->setEnabled(Top->Enabled());
            QObject::connect(Action, &QAction::triggered, Action,
                             [Top](bool) { SafeCall(Top, [Top] { Top->Click(); }); });
        }
        Action->setProperty(DrawnCaption, ToQString(Top->Caption()));
        FQt->Tops.emplace_back(Top, Action);
    }
}

bool TMainMenu::DialogChar(WPARAM CharCode) {
    QMenuBar* Bar = FQt->Bar;
    // Keys are ignored while the bar is hidden or not yet built. The first matching entry in bar
    // order wins.
    if (!Bar || !Bar->isVisible()) return false;
    for (const auto& [Top, Action] : FQt->Tops) {
        // An action whose QPointer has gone null is skipped.
        if (!Action || !Top->Enabled() || !IsAccel(CharCode, Top->Caption())) continue;
        if (Action->menu())
            Bar->setActiveAction(Action);
        else
            Top->Click();
        return true;
    }
    return false;
}

// ---- TPopupMenu -------------------------------------------------------------------

struct TPopupMenu::TQt {
    // The menu built by the last Popup. It is deleted when the next Popup runs or when the menu is
    // destroyed.
    QPointer<QMenu> Menu;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner), FQt(std::make_unique<TQt>()) {}

TPopupMenu::~TPopupMenu() {
    Destroying();
    delete FQt->Menu.data();
}

void TPopupMenu::Popup(int X, int Y) {
    // OnPopup runs before the menu is built, so changes its handler makes to the items are shown.
    if (OnPopup) OnPopup(this);
    EnsureQtApplication();
    // A new QMenu is built on each call, so the popup always shows the items as they are now.
    delete FQt->Menu.data();
    FQt->Menu = new QMenu();
    Fill(FQt->Menu, Items());
    QPoint At(X, Y);
    // The width is measured before showing. With width 120 and X 300, paRight places the left edge
    // at 180 and paCenter at 240.
    const int W = FQt->Menu->sizeHint().width();
    if (FAlignment == paRight)
        At.rx() -= W;
    else if (FAlignment == paCenter)
        At.rx() -= W / 2;
    FQt->Menu->popup(At);
}
