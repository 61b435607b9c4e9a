/*
 * Tests how a date-time definition counts its links and notifies them when it is destroyed. Each
 * Add from a link raises that link's count on the definition and each Remove lowers it. RemoveLink
 * with true drops every reference at once, and Add or Remove with a null definition is ignored.
 * Destroying the definition tells each link still counted, once, in the order of its first Add. A
 * link may remove itself or another during its notice, and a link removed that way, or destroyed
 * before the definition, is not told.
 */
#include "grid/foundation/DateTimeDefs.h"
#include "grid/tests/StubDateTimeDef.h"

#include <gtest/gtest.h>
#include "StubDateTimeDef.h"
#include <functional>
#include <memory>
#include <vector>

using namespace grid;

namespace {

// Records into a shared vector which link was told. On notice it drops all of its own references
// and, when Also is set, another link's too, so the notice loop must cope with entries vanishing
// under it.
class RecordingDateTimeLink : public TgxDateTimeLink {
public:
    explicit RecordingDateTimeLink(std::vector<RecordingDateTimeLink*>* Order) : FOrder(Order) {}
    void DateTimeDefDeleted(TgxDateTimeDefComponent* Component) override {
        FOrder->push_back(this);
        // As a grid does: drop every reference, and here another's too.
        Component->RemoveLink(this, true);
        if (Also) Component->RemoveLink(Also, true);
    }
    // A second link to remove during this link's notice; null removes only this one.
    RecordingDateTimeLink* Also = nullptr;

private:
    std::vector<RecordingDateTimeLink*>* FOrder;
};

// Three Adds and two Removes leave a count of 1. One more Add then RemoveLink with true takes the
// count straight to 0 and leaves no entry.
TEST(DateTimeDefs, LinksAreCountedPerReference) {
    std::vector<RecordingDateTimeLink*> Order;
    StubDateTimeDef Def(nullptr);
    RecordingDateTimeLink Link(&Order), Stranger(&Order);
    for (int I = 0; I < 3; ++I)
        Link.Add(&Def);
    Link.Remove(&Def);
    Link.Remove(&Def);
    EXPECT_EQ(Def.LinkCount(&Link), 1);
    Link.Add(&Def);
    Def.RemoveLink(&Link, true);
    EXPECT_EQ(Def.LinkCount(&Link), 0);
    EXPECT_EQ(Def.LinkEntries(), 0);

    Stranger.Remove(&Def); // never added
    Link.Add(nullptr);
    Link.Remove(nullptr);
    EXPECT_EQ(Def.LinkEntries(), 0);
}

// Second is added first, so it is told first, and its notice removes First before First's turn.
// Third is still told even though it was added after the link that vanished.
TEST(DateTimeDefs, DestructionTellsLinksInOrderWhileTheyLeave) {
    std::vector<RecordingDateTimeLink*> Order;
    RecordingDateTimeLink First(&Order), Second(&Order), Third(&Order);
    {
        auto Def = std::make_unique<StubDateTimeDef>(nullptr);
        Second.Add(Def.get());
        First.Add(Def.get());
        First.Add(Def.get());
        Third.Add(Def.get());
        Second.Also = &First; // the first one told takes another with it
    }
    EXPECT_EQ(Order, (std::vector<RecordingDateTimeLink*>{&Second, &Third}));
}

} // namespace

// The counted links between date-time definitions and their users.
using namespace grid;

namespace {

// A link that records each notice and may act on it.
class NoticeLink : public TgxDateTimeLink {
public:
    // Logs each notice; OnNotice lets a test act from inside the notification.
    NoticeLink(std::vector<const NoticeLink*>& Log) : FLog(Log) {}
    void DateTimeDefDeleted(TgxDateTimeDefComponent* Component) override {
        FLog.push_back(this);
        if (OnNotice) OnNotice(Component);
    }
    std::function<void(TgxDateTimeDefComponent*)> OnNotice;

private:
    std::vector<const NoticeLink*>& FLog;
};

// Entries counts distinct links, not references: A at three references is still one entry. A
// second RemoveLink of B and Removes past zero change nothing.
TEST(DateTimeDefs, LinksCountTheirReferences) {
    StubDateTimeDef Def(nullptr);
    std::vector<const NoticeLink*> Log;
    NoticeLink A(Log), B(Log);
    struct Step {
        std::function<void()> Do;
        int CountA, CountB, Entries;
    };
    const Step Steps[] = {
        {[&] { A.Add(&Def); }, 1, 0, 1},
        {[&] { A.Add(&Def); }, 2, 0, 1},
        {[&] { A.Add(&Def); }, 3, 0, 1},
        {[&] { A.Remove(&Def); }, 2, 0, 1},
        {[&] { A.Remove(&Def); }, 1, 0, 1},
        {[&] { B.Remove(&Def); }, 1, 0, 1}, // never added
        {[&] { A.Add(nullptr); }, 1, 0, 1},
        {[&] { A.Remove(nullptr); }, 1, 0, 1},
        {[&] { B.Add(&Def); }, 1, 1, 2},
        {[&] { B.Add(&Def); }, 1, 2, 2},
        {[&] { Def.RemoveLink(&B, true); }, 1, 0, 1},
        {[&] { Def.RemoveLink(&B, true); }, 1, 0, 1},
        {[&] { A.Remove(&Def); }, 0, 0, 0},
        {[&] { A.Remove(&Def); }, 0, 0, 0},
    };
    for (const Step& S : Steps) {
        S.Do();
        // Index of the step, so a failed expectation names the step it came from.
        const int Line = static_cast<int>(&S - Steps);
        EXPECT_EQ(Def.LinkCount(&A), S.CountA) << Line;
        EXPECT_EQ(Def.LinkCount(&B), S.CountB) << Line;
        EXPECT_EQ(Def.LinkEntries(), S.Entries) << Line;
    }
    // No notice is sent by Add, Remove or RemoveLink; only destruction or NotifyLinks sends one.
    EXPECT_TRUE(Log.empty());
}

// B's second Add adds no second notice, and C, removed before the end, is not told, so the log is
// B then A.
TEST(DateTimeDefs, DestroyingADefinitionTellsEachLinkOnceInOrder) {
    std::vector<const NoticeLink*> Log;
    NoticeLink A(Log), B(Log), C(Log);
    auto Def = std::make_unique<StubDateTimeDef>(nullptr);
    B.Add(Def.get());
    A.Add(Def.get());
    B.Add(Def.get());
    C.Add(Def.get());
    C.Remove(Def.get()); // gone again before the end
    // A grid told of the loss drops every reference it had.
    for (NoticeLink* L : {&A, &B})
        L->OnNotice = [L](TgxDateTimeDefComponent* D) { D->RemoveLink(L, true); };
    Def.reset();
    EXPECT_EQ(Log, (std::vector<const NoticeLink*>{&B, &A}));
    // The links outlive the definition and must not reach back to it.
}

// A's notice destroys B while the definition is still notifying; B must not be reached afterwards.
TEST(DateTimeDefs, ALinkGoneDuringTheNoticesIsNotTold) {
    std::vector<const NoticeLink*> Log;
    NoticeLink A(Log);
    auto B = std::make_unique<NoticeLink>(Log);
    auto Def = std::make_unique<StubDateTimeDef>(nullptr);
    A.Add(Def.get());
    B->Add(Def.get());
    A.OnNotice = [&B](TgxDateTimeDefComponent*) { B.reset(); };
    Def.reset();
    EXPECT_EQ(Log, (std::vector<const NoticeLink*>{&A}));
}

// A link destroyed while it still holds two references leaves no entry, so the later NotifyLinks
// has no one to tell.
TEST(DateTimeDefs, ALinkDestroyedFirstIsNeverTold) {
    std::vector<const NoticeLink*> Log;
    StubDateTimeDef Def(nullptr);
    {
        NoticeLink A(Log);
        A.Add(&Def);
        A.Add(&Def);
    }
    EXPECT_EQ(Def.LinkEntries(), 0);
    Def.NotifyLinks();
    EXPECT_TRUE(Log.empty());
}

} // namespace
