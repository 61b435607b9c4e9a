#include "formstore/ShellFileCopy.h"

#include "formstore/FileOperator.h"
#include "platform/rtl/Exceptions.h"

namespace formstore {

namespace {

AnsiString FolderPart(const AnsiString& Path) {
    const auto Slash = Path.rfind('/');
    return Slash == AnsiString::npos ? AnsiString() : Path.substr(0, Slash + 1);
}

} // namespace

void ShellCopyOrMove(const AnsiString& Source, const AnsiString& Dest, bool Move,
                     bool NoConfirmation) {
    TFsFileOperator Operator(nullptr);
    Operator.SetSource(Source);
    Operator.SetDestination(Dest);
    // Names that differ only in case are different folders here: a move
    // into such a folder goes into it, never onto the name it was given.
    if (!Move)
        Operator.SetOperation(foCopy);
    else if (FolderPart(Source) == FolderPart(Dest))
        Operator.SetOperation(foRename);
    else
        Operator.SetOperation(foMove);
    TFileOperFlags Options = Operator.Options();
    Options.Exclude(flAllowUndo);
    if (NoConfirmation) Options.Include(flNoConfirmation);
    Operator.SetOptions(Options);
    if (!Operator.RunOperation()) Abort();
}

} // namespace formstore
