// A phone or postal code edit on a shown form next to a plain edit, typed
// into with real key events; leaving moves the focus to the other edit.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <memory>

namespace components {

template <class TEditKind> class PatternEditForm {
public:
    PatternEditForm() {
        EnsureQtApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 120);
        Edit = new TEditKind(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 10, 200, 24);
        Other = new TEdit(Form.get());
        Other->SetParent(Form.get());
        Other->SetBounds(10, 50, 200, 24);
        ShowActive(*Form);
        Edit->SetFocus();
    }
    void Type(const QString& Keys) { TypeText(Edit->Widget(), Keys); }
    void Backspace() { TypeKey(Edit->Widget(), Qt::Key_Backspace, QString(QChar(8))); }
    void Leave() { Other->SetFocus(); }

    std::unique_ptr<TForm> Form;
    TEditKind* Edit;
    TEdit* Other;
};

} // namespace components
