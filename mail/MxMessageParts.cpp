/*
 * Implements the pieces a message is made of: text parts that hold lines, attachments backed by a
 * data file, and the owned collection that holds them and counts them by kind. Each part keeps its
 * header fields in a header list, and its Content-* accessors read and set them there by name. An
 * attachment is encoded by the encoder its collection names, or by the MIME one when it stands in
 * no collection. A stack of boundaries tracks nested multipart levels while a message is read, and
 * two helpers take a parameter out of a header value and a file name out of a path.
 */
#include "mail/MxMessageParts.h"

#include "mail/MxMessageCoder.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <cstdio>

namespace mail {

namespace {

const char* const CannotCreatePart = "TMxMessagePart can not be created.  Use descendant classes. ";

// Parts are made as TMxText or TMxAttachment; the collection's own Add
// would have to make the abstract base.
TCollectionItemClass MessagePartClass() {
    // Creation through the collection always throws, so parts can only be made as TMxText or
    // TMxAttachment; the second callback accepts only items that are message parts.
    return {[](TCollection*) -> TCollectionItem* {
                throw EMxCanNotCreateMessagePart(CannotCreatePart);
            },
            [](const TCollectionItem* AItem) {
                return dynamic_cast<const TMxMessagePart*>(AItem) != nullptr;
            }};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// ---------------------------------------------------------------- parts

TMxMessagePart::TMxMessagePart(TCollection* ACollection)
    : TCollectionItem(ACollection), FRawHeaders(std::make_unique<TMxHeaderList>()),
      FExtraHeaders(std::make_unique<TMxHeaderList>()) {}

TMxMessagePart::~TMxMessagePart() = default;

void TMxMessagePart::Assign(TPersistent* ASource) {
    auto* source = dynamic_cast<TMxMessagePart*>(ASource);
    // Headers are copied only between parts of the same class: a TMxText given a TMxAttachment
    // goes to the base Assign instead.
    if (source == nullptr || source->ClassName() != ClassName()) {
        TCollectionItem::Assign(ASource);
        return;
    }
    FRawHeaders->Assign(source->FRawHeaders.get());
    FExtraHeaders->Assign(source->FExtraHeaders.get());
}

void TMxMessagePart::SetExtraHeaders(TStrings* AValue) {
    FExtraHeaders->Assign(AValue);
}

AnsiString TMxMessagePart::ContentID() const {
    return FRawHeaders->ValueOf("Content-ID");
}
void TMxMessagePart::SetContentID(const AnsiString& AValue) {
    FRawHeaders->SetValueOf("Content-ID", AValue);
}
AnsiString TMxMessagePart::ContentTransfer() const {
    return FRawHeaders->ValueOf("Content-Transfer-Encoding");
}
void TMxMessagePart::SetContentTransfer(const AnsiString& AValue) {
    FRawHeaders->SetValueOf("Content-Transfer-Encoding", AValue);
}
AnsiString TMxMessagePart::ContentType() const {
    return FRawHeaders->ValueOf("Content-Type");
}
void TMxMessagePart::SetContentType(const AnsiString& AValue) {
    FRawHeaders->SetValueOf("Content-Type", AValue);
}
AnsiString TMxMessagePart::ContentDisposition() const {
    return FRawHeaders->ValueOf("Content-Disposition");
}
void TMxMessagePart::SetContentDisposition(const AnsiString& AValue) {
    FRawHeaders->SetValueOf("Content-Disposition", AValue);
}

TMxText::TMxText(TCollection* ACollection, const TStrings* ABody)
    : TMxMessagePart(ACollection), FBody(std::make_unique<TStringList>()) {
    if (ABody != nullptr) FBody->Assign(ABody);
}

void TMxText::Assign(TPersistent* ASource) {
    TMxMessagePart::Assign(ASource);
    // The body is copied only from another TMxText; the base call has already copied the headers.
    if (auto* source = dynamic_cast<TMxText*>(ASource)) FBody->Assign(source->FBody.get());
}

void TMxText::SetBody(TStrings* AValue) {
    FBody->Assign(AValue);
}

TMxAttachment::TMxAttachment(TCollection* ACollection, const AnsiString& ADataFile)
    : TMxMessagePart(ACollection), DataFile(ADataFile), AttachmentName(FileNamePart(ADataFile)) {}

TMxAttachment::~TMxAttachment() {
    // The data file is removed only when DeleteDataFile is set; the result of the removal is not
    // checked.
    if (DeleteDataFile && !DataFile.empty()) std::remove(DataFile.c_str());
}

void TMxAttachment::Assign(TPersistent* ASource) {
    TMxMessagePart::Assign(ASource);
    if (auto* source = dynamic_cast<TMxAttachment*>(ASource))
        AttachmentName = source->AttachmentName;
}

void TMxAttachment::Encode(TStream* ADest) const {
    auto* parts = dynamic_cast<TMxMessageParts*>(Collection());
    // A part that stands in no TMxMessageParts is encoded with the encoder registered as "MIME".
    TMxMessageEncoderInfo* info =
        parts != nullptr ? parts->MessageEncoderInfo() : TMxMessageEncoderList::FindEncoder("MIME");
    std::unique_ptr<TMxMessageEncoder> encoder = info->EncoderClass();
    encoder->PartFileName = AttachmentName;
    TFileStream data(DataFile, fmOpenRead | fmShareDenyWrite);
    encoder->EncodeStream(&data, ADest);
}

// ---------------------------------------------------------- collection

TMxMessageParts::TMxMessageParts(TPersistent* AOwner)
    : TOwnedCollection(AOwner, MessagePartClass()) {
    SetAttachmentEncoding("MIME");
}

TMxMessagePart* TMxMessageParts::Items(int AIndex) const {
    return static_cast<TMxMessagePart*>(TCollection::Items(AIndex));
}

// The totals change only here, so they are stale until this is called. An attachment with a
// non-empty Content-ID counts both as an attachment and as a related one: two attachments, one of
// them with a Content-ID, plus one text part give 1 text, 2 attachments and 1 related.
void TMxMessageParts::RecountParts() {
    FAttachmentTotal = 0;
    FRelatedAttachmentTotal = 0;
    FTextPartTotal = 0;
    for (int i = 0; i < Count(); ++i) {
        TMxMessagePart* part = Items(i);
        if (dynamic_cast<TMxText*>(part) != nullptr) {
            ++FTextPartTotal;
        } else if (dynamic_cast<TMxAttachment*>(part) != nullptr) {
            ++FAttachmentTotal;
            if (!part->ContentID().empty()) ++FRelatedAttachmentTotal;
        }
    }
}

void TMxMessageParts::SetAttachmentEncoding(const AnsiString& AValue) {
    TMxMessageEncoderInfo* info = TMxMessageEncoderList::FindEncoder(AValue);
    FAttachmentEncoding = AValue;
    FMessageEncoderInfo = info;
}

// ---------------------------------------------------------- boundaries

AnsiString TMxMIMEBoundary::Boundary() const {
    return FBoundaries.empty() ? AnsiString() : FBoundaries.back();
}

void TMxMIMEBoundary::Push(const AnsiString& ABoundary) {
    // Pushing the boundary already on top adds no second entry; it only sets FSameAgain, so one
    // Pop later removes it.
    if (!FBoundaries.empty() && SameText(FBoundaries.back(), ABoundary)) {
        FSameAgain = true;
        return;
    }
    // The duplicate check comes first, so an empty boundary is ignored here, whatever is on top.
    if (ABoundary.empty()) return;
    // The depth limit raises rather than letting nested parts grow the stack without end.
    if (Count() >= MxMaxBoundaryDepth) {
        throw EMxMessageException("MIME parts are nested deeper than " +
                                  std::to_string(MxMaxBoundaryDepth) + " levels at boundary \"" +
                                  ABoundary + "\"");
    }
    FBoundaries.push_back(ABoundary);
    FSameAgain = false;
}

void TMxMIMEBoundary::Pop() {
    // Popping an empty stack does nothing.
    if (!FBoundaries.empty()) FBoundaries.pop_back();
}

void TMxMIMEBoundary::Clear() {
    FBoundaries.clear();
    FSameAgain = false;
}

// ---------------------------------------------------------- helpers

AnsiString HeaderParameter(const AnsiString& AValue, const AnsiString& AName) {
    const AnsiString upper = UpperCase(AValue);
    const AnsiString key = UpperCase(AName) + "=";
    std::size_t at = 0;
    while ((at = upper.find(key, at)) != AnsiString::npos) {
        // "name=" must not be found inside "filename=".
        if (at == 0 || upper[at - 1] == ';' || IsBlank(upper[at - 1])) break;
        at += key.size();
    }
    if (at == AnsiString::npos) return AnsiString();
    std::size_t start = at + key.size();
    while (start < AValue.size() && IsBlank(AValue[start]))
        ++start;
    if (start < AValue.size() && AValue[start] == '"') {
        // A quoted string: a backslash takes the character after it, so a
        // quote inside the value does not end it.
        AnsiString value;
        for (std::size_t i = start + 1; i < AValue.size() && AValue[i] != '"'; ++i) {
            // A backslash keeps the next character: "a\"b" gives a"b. A value whose closing quote
            // is missing runs to the end of the text.
            if (AValue[i] == '\\' && i + 1 < AValue.size()) ++i;
            value += AValue[i];
        }
        return value;
    }
    // An unquoted value ends at ';', a blank or a tab: "text/plain; charset=utf-8; x" gives
    // "utf-8" for "charset".
    const std::size_t end = AValue.find_first_of("; \t", start);
    return Trim(AValue.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
}

AnsiString FileNamePart(const AnsiString& APath) {
    // Only '/' separates directories, so "C:\dir\f.txt" comes back whole.
    const std::size_t slash = APath.rfind('/');
    return slash == AnsiString::npos ? APath : APath.substr(slash + 1);
}

} // namespace mail
