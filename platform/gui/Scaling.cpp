/*
 * Scales a form or a control by the ratio M / D. A form's client size, or a control's bounds, and
 * each font not taken from the parent are multiplied and rounded, and then the children are scaled
 * the same way, depth first. CM_CHANGESCALE then tells each control, after its children.
 * ScreenPixelsPerInchChanged passes every form of Screen the new over the old pixels per inch, one
 * form at a time.
 */
#include "platform/gui/Scaling.h"

#include "platform/classes/ApplicationException.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"

#include <cmath>
#include <exception>

namespace {

// Rounds to nearest in double, so int products cannot overflow: 5 * 3 / 2 gives 7.5, and lround
// makes it 8.
int MulDiv(int A, int M, int D) {
    return static_cast<int>(std::lround(static_cast<double>(A) * M / D));
}

// Only a TWinControl holds children; a plain TControl ends the recursion here.
void ScaleChildren(TControl* Control, int M, int D) {
    if (auto* Win = dynamic_cast<TWinControl*>(Control))
        for (int I = 0; I < Win->ControlCount(); ++I)
            ScaleControl(Win->Controls(I), M, D);
}

} // namespace

void ScaleControl(TControl* Control, int M, int D) {
    if (!Control || M == D || D == 0) return;
    Control->SetBounds(MulDiv(Control->Left(), M, D), MulDiv(Control->Top(), M, D),
                       MulDiv(Control->Width(), M, D), MulDiv(Control->Height(), M, D));
    if (!Control->ParentFont()) Control->Font()->SetSize(MulDiv(Control->Font()->Size(), M, D));
    ScaleChildren(Control, M, D);
    // Sent after the children are scaled, so a handler already finds its children at the new
    // scale.
    Control->Perform(CM_CHANGESCALE, static_cast<WPARAM>(M), static_cast<LPARAM>(D));
}

void ScaleForm(TCustomForm* Form, int M, int D) {
    if (!Form || M == D || D == 0) return;
    Form->SetClientWidth(MulDiv(Form->ClientWidth(), M, D));
    Form->SetClientHeight(MulDiv(Form->ClientHeight(), M, D));
    Form->Font()->SetSize(MulDiv(Form->Font()->Size(), M, D));
    ScaleChildren(Form, M, D);
    Form->Perform(CM_CHANGESCALE, static_cast<WPARAM>(M), static_cast<LPARAM>(D));
}

void ScreenPixelsPerInchChanged(int OldPixelsPerInch, int NewPixelsPerInch) {
    if (!Screen || OldPixelsPerInch <= 0 || NewPixelsPerInch <= 0) return;
    // Nobody called for the change: a handler that fails while its form is
    // scaled is shown, and the other forms are scaled all the same.
    for (int I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* Form = Screen->Forms(I);
        try {
            // New over old: going from 96 to 144 pixels per inch multiplies every size by 1.5.
            ScaleForm(Form, NewPixelsPerInch, OldPixelsPerInch);
        } catch (...) {
            ApplicationHandleException(Form, std::current_exception());
        }
    }
}
