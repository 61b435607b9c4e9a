/*
 * Checks the cell store's "Data" stream byte for byte, and how loading treats existing cells,
 * column maps, shared bitmaps and damaged input, plus some row and column edits. Small builders
 * lay out expected bytes the way the format reads: little-endian 32-bit integers, one type byte
 * per cell, and texts as a length followed by their bytes. SavedStore/Save and LoadStore/LoadBytes
 * pass bytes through a memory stream. A stream is a run of rows, each a row number, a column count
 * and that many cells, closed by row number 0, a picture count and the pictures' images.
 * Shared-bitmap counts are taken before and after loads, so a test can see that the bitmaps a load
 * made are given back.
 */
#include "grid/foundation/CellStore.h"
#include "grid/foundation/CellStoreBitmaps.h"
#include "grid/foundation/IntLists.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include "platform/gui/QtApp.h"
#include "platform/rtl/Lists.h"
#include <cstring>
#include <memory>
#include <vector>

using namespace grid;

namespace {

// The bytes of a "Data" stream, put together field by field.
struct Data {
    // The stream's bytes in order; std::string keeps the zero bytes that counts and integers often
    // contain.
    std::string Bytes;

    // Writes the low byte first: -2 becomes FE FF FF FF and 5 becomes 05 00 00 00. Going through
    // uint32_t keeps the shifts of a negative value well defined.
    Data& I(std::int32_t V) {
        const auto U = static_cast<std::uint32_t>(V);
        for (int Shift = 0; Shift < 32; Shift += 8)
            Bytes += static_cast<char>(U >> Shift);
        return *this;
    }
    // One byte, the size a cell's type takes in the stream.
    Data& B(std::uint8_t V) {
        Bytes += static_cast<char>(V);
        return *this;
    }
    // Four bytes of length, then the text with no terminator, so "" costs only the four zero bytes
    // of its length.
    Data& T(const std::string& Text) {
        I(static_cast<std::int32_t>(Text.size()));
        Bytes += Text;
        return *this;
    }
    // Appends bytes as they stand, for images and for streams cut short.
    Data& Raw(const std::string& More) {
        Bytes += More;
        return *this;
    }
};

// Copies every byte SaveToStream wrote, from the memory stream's start up to its size.
std::string SavedStore(const Tgx2DStorage& S) {
    TMemoryStream M;
    S.SaveToStream(&M);
    return std::string(static_cast<const char*>(M.Memory()), static_cast<std::size_t>(M.GetSize()));
}

std::string Image(TBitmap& Bitmap) {
    TMemoryStream M;
    Bitmap.SaveToStream(&M);
    return std::string(static_cast<const char*>(M.Memory()), static_cast<std::size_t>(M.GetSize()));
}

// The position must go back to 0 after writing, or the load would start at the end and find
// nothing to read.
void LoadStore(Tgx2DStorage& S, const std::string& Bytes, const TList* Map = nullptr) {
    TMemoryStream M;
    M.WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
    M.SetPosition(0);
    S.LoadFromStream(&M, Map);
}

// With no shared-bitmap list yet the count is 0, so before-and-after comparisons work whether or
// not a bitmap was ever shared.
int SharedCount() {
    return SharedBitmaps() ? SharedBitmaps()->Count() : 0;
}

// Gives nullptr when the cell holds no object or one that is not a TBitmap, which the ASSERT_NE
// checks below rely on.
TBitmap* BitmapAt(const Tgx2DStorage& S, int Col, int Row) {
    return dynamic_cast<TBitmap*>(VarToObject(S.GetValue(Col, Row)));
}

TEST(GridDataStream, AnEmptyStoreIsEightZeroBytes) {
    Tgx2DStorage S(0, 0);
    // Row number 0 ends the rows at once, and picture count 0 follows: two zero integers.
    EXPECT_EQ(SavedStore(S), std::string(8, '\0'));
    S.SetValue(1, 1, vtpString, Variant("gone"));
    // Loading without a map replaces the whole store, so the cell set just before is gone and no
    // rows remain.
    LoadStore(S, std::string(8, '\0'));
    EXPECT_EQ(S.AllocRows(), 0);
}

TEST(GridDataStream, LayoutOfRowsAndCells) {
    Tgx2DStorage S(0, 0);
    S.SetValue(1, 2, vtpString, Variant("ab"));
    S.SetValue(2, 2, vtpInteger, Variant(-2));
    S.SetValue(4, 2, vtpNull, Null());
    S.SetValue(5, 2, vtpPictureName, Variant(""));
    S.SetValue(1, 3, vtpInteger, Variant(1)); // emptied again: not written
    S.ClearValue(1, 3);
    S.SetValue(8, 5, vtpInteger, Variant(1)); // the row once reached column 8
    S.SetValue(3, 5, vtpInteger, Variant(7));
    S.ClearValue(8, 5);
    S.SetValue(1, 6, vtpPicture, Null()); // a picture cell without a bitmap
    S.BackupRow(2);                       // never written

    Data Expected;
    // Row 2 runs to column 5, its last set cell; column 3, never set, still takes a type byte of
    // its own, and the null cell is only its type byte.
    Expected.I(2).I(5).B(1).T("ab").B(2).I(-2).B(0).B(5).B(4).T(""); // row 2, five columns
    // Row 5 is written with three columns, its highest set cell once column 8 was cleared, not the
    // eight it once reached.
    Expected.I(5).I(3).B(0).B(0).B(2).I(7);                          // row 5, three columns
    // The picture cell with no bitmap is written as an empty cell, yet its column still counts.
    Expected.I(6).I(1).B(0);                                         // row 6, one column
    Expected.I(0).I(0);                                              // end of rows, no pictures
    EXPECT_EQ(SavedStore(S), Expected.Bytes);
}

TEST(GridDataStream, ValuesComeBackWithoutAMap) {
    Tgx2DStorage S(0, 0);
    S.SetValue(1, 1, vtpString, Variant(""));
    // Written as a sum because 2147483648 does not fit in an int literal; the smallest int32 must
    // come back unchanged.
    S.SetValue(2, 1, vtpInteger, Variant(-2147483647 - 1));
    S.SetValue(3, 1, vtpNull, Null());
    S.SetValue(2, 40, vtpPictureName, Variant("list.7"));
    // The text holds a zero byte; with its length in front it survives whole.
    S.SetValue(1, 40, vtpString, Variant(std::string("a\0b", 3)));
    Tgx2DStorage T(0, 0);
    T.SetValue(9, 9, vtpInteger, Variant(9)); // replaced by the load
    LoadStore(T, SavedStore(S));
    EXPECT_EQ(T.GetValueType(1, 1), vtpString);
    // The empty text still reads back as a string value, not as an empty variant.
    EXPECT_EQ(T.GetValue(1, 1).Type(), varString);
    EXPECT_EQ(T.GetValue(2, 1).AsInteger(), -2147483647 - 1);
    EXPECT_TRUE(T.GetValue(3, 1).IsEmpty()); // a null cell stores nothing when read
    EXPECT_EQ(T.GetValueType(2, 40), vtpPictureName);
    EXPECT_EQ(T.GetValue(2, 40).AsString(), "list.7");
    EXPECT_EQ(T.GetValue(1, 40).AsString(), std::string("a\0b", 3));
    EXPECT_EQ(T.GetValueType(9, 9), vtpNone);
    // Row 40 is the last row the stream carried.
    EXPECT_EQ(T.MaxRowSet(), 40);
}

TEST(GridDataStream, EachBitmapIsWrittenOnceAndSharedWhenRead) {
    TBitmap A, B;
    A.SetSize(2, 1);
    B.SetSize(3, 4);
    Tgx2DStorage S(0, 0);
    S.SetValue(1, 1, vtpPicture, VarFromObject(&A));
    S.SetValue(2, 1, vtpPicture, VarFromObject(&A));
    S.SetValue(1, 2, vtpPicture, VarFromObject(&A));
    S.SetValue(2, 2, vtpPicture, VarFromObject(&B));
    const std::string Bytes = SavedStore(S);
    Data Expected;
    // Picture numbers start at 1 and follow first appearance in row order: A, first seen at 1,1,
    // is 1; B is 2.
    Expected.I(1).I(2).B(3).I(1).B(3).I(1); // picture numbers by first appearance
    Expected.I(2).I(2).B(3).I(1).B(3).I(2);
    // Row number 0 ends the rows, then a count of 2 and each bitmap's own saved form, A's only
    // once though three cells show it.
    Expected.I(0).I(2).Raw(Image(A)).Raw(Image(B)); // each image once
    EXPECT_EQ(Bytes, Expected.Bytes);

    // Taken before the load, since other tests may leave shared bitmaps of their own.
    const int Before = SharedCount();
    TBitmap* Read = nullptr;
    {
        Tgx2DStorage T(0, 0);
        LoadStore(T, Bytes);
        Read = BitmapAt(T, 1, 1);
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(BitmapAt(T, 2, 1), Read);
        EXPECT_EQ(BitmapAt(T, 1, 2), Read);
        EXPECT_EQ(Read->Width(), 2);
        // Three cells hold the one bitmap read for number 1, so its shared entry counts three.
        EXPECT_EQ(SharedBitmapElement(Read)->RefCount, 3);
        TBitmap* Other = BitmapAt(T, 2, 2);
        EXPECT_EQ(Other->Height(), 4);
        // Each picture in the stream adds one shared bitmap: two here.
        EXPECT_EQ(SharedCount(), Before + 2);

        // Saved again, the shared bitmaps keep their numbering.
        EXPECT_EQ(SavedStore(T), Bytes);
    }
    // The last cell showing a bitmap read from a stream frees it.
    EXPECT_EQ(SharedCount(), Before);
}

TEST(GridDataStream, AColumnMapPlacesAndDropsStreamColumns) {
    TBitmap Pic;
    Pic.SetSize(1, 1);
    Tgx2DStorage Source(0, 0);
    Source.SetValue(1, 1, vtpString, Variant("a"));
    Source.SetValue(2, 1, vtpPicture, VarFromObject(&Pic));
    Source.SetValue(3, 1, vtpString, Variant("c"));

    Tgx2DStorage T(0, 0);
    for (int Col = 1; Col <= 4; ++Col)
        T.SetValue(Col, 1, vtpInteger, Variant(Col));
    T.SetValue(4, 9, vtpInteger, Variant(94));
    T.SetValue(1, 9, vtpInteger, Variant(91));
    // Entry k-1 gives stream column k its place and 0 drops the column; a stream column past the
    // list's end keeps its own number, as column 3 does below.
    TgxIntegerList Map;
    Map.AddItem(4); // stream column 1 goes to column 4
    Map.AddItem(0); // stream column 2 is dropped

    const int Before = SharedCount();
    LoadStore(T, SavedStore(Source), &Map);
    EXPECT_EQ(T.GetValue(4, 1).AsString(), "a");
    EXPECT_EQ(T.GetValue(2, 1).AsInteger(), 2);  // not written: kept
    EXPECT_EQ(T.GetValue(3, 1).AsString(), "c"); // beyond the map: its own number
    EXPECT_EQ(T.GetValue(1, 1).AsInteger(), 1);
    EXPECT_EQ(T.GetValueType(4, 9), vtpNone); // mapped columns are emptied first
    EXPECT_EQ(T.GetValue(1, 9).AsInteger(), 91);
    EXPECT_EQ(SharedCount(), Before); // the dropped picture leaves nothing behind
}

TEST(GridDataStream, NullAndUnknownTypesReadNothing) {
    Tgx2DStorage T(0, 0);
    T.SetValue(2, 1, vtpInteger, Variant(5));
    const TgxIntegerList NoEntries; // a map that keeps every column where it is
    // Row 1 carries a null cell, a cell of type 9, the integer 77 and an empty cell; row -3
    // follows with one integer, then the end and no pictures. The map is why column 2 can keep its
    // 5: with a map only mapped columns are emptied, while without one the whole store would be
    // replaced and the 5 lost whatever type 9 did.
    LoadStore(T, Data().I(1).I(4).B(5).B(9).B(2).I(77).B(0).I(-3).I(1).B(2).I(8).I(0).I(0).Bytes,
         &NoEntries);
    EXPECT_EQ(T.GetValue(1, 1).Type(), varEmpty);
    EXPECT_EQ(T.GetValue(2, 1).AsInteger(), 5); // type 9 carried nothing
    EXPECT_EQ(T.GetValue(3, 1).AsInteger(), 77);
    EXPECT_EQ(T.MaxRowSet(), 1); // the row below 1 was read and dropped
}

TEST(GridDataStream, DamagedStreamsRaiseAndLeaveTheStoreAsItWas) {
    // One good row with no end marker, so each case continues it with a damaged tail.
    const std::string Good = Data().I(1).I(1).B(2).I(42).Bytes;
    // Adds row number 2, leaving Rest to give row 2's column count and cells.
    const auto Row2 = [&](const Data& Rest) { return Good + Data().I(2).Bytes + Rest.Bytes; };
    // Counts and lengths are checked against the bytes left before anything
    // is allocated for them; the message names the bad value.
    const struct {
        // The text the error message must begin with.
        const char* Message;
        std::string Bytes;
    } Cases[] = {
        {"Stream read error", Good + "\2\0"},
        {"Invalid text length 2147483647", Row2(Data().I(1).B(1).I(0x7FFFFFFF))},
        {"Invalid text length -1", Row2(Data().I(1).B(1).I(-1).I(0).I(0))},
        {"Invalid column count 2147483647", Row2(Data().I(0x7FFFFFFF).B(0))},
        {"Invalid column count -1", Row2(Data().I(-1).I(0).I(0))},
        {"Invalid row number 2147483632", Good + Data().I(0x7FFFFFF0).I(1).B(0).I(0).I(0).Bytes},
        {"Invalid picture number 1000000", Row2(Data().I(1).B(3).I(1000000).I(0))},
        {"Invalid picture count 1000000", Good + Data().I(0).I(1000000).Bytes},
        // Row numbers of tens of millions once sized the row table before
        // the stream turned out short: 512 MB for these 16 bytes, 1 GB for
        // the 17 below.
        {"Stream read error", Data().I(0x4000000).I(1).B(2).I(7).Raw(std::string(3, '\0')).Bytes},
        {"Stream read error", Data().I(0x7FFFFFB).I(1).B(2).I(7).I(0).Bytes},
    };
    // The "\2\0" literal stops at its zero byte, so a single byte follows Good, too few for a row
    // number. The other cases give a count, length or number beyond the bytes left or the pictures
    // declared, and the last two name far rows whose cells are cut short.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        const int Before = SharedCount();
        Tgx2DStorage T(0, 0);
        // A cell set before the load, so that a failed load can be seen to change nothing.
        T.SetValue(3, 5, vtpString, Variant("before"));
        const std::string Held = SavedStore(T);
        const std::int32_t Rows = T.AllocRows();
        try {
            LoadStore(T, C.Bytes);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& E) {
            // rfind at position 0 is a starts-with test, since the message may go on past the
            // named value.
            EXPECT_EQ(std::string(E.what()).rfind(C.Message, 0), 0u) << E.what();
        }
        EXPECT_EQ(SavedStore(T), Held);
        // The row table keeps its size, so the failed load left no allocation behind.
        EXPECT_EQ(T.AllocRows(), Rows);
        // Only row 5 holds cells, as before the load.
        EXPECT_EQ(T.RowsHeld(), 1);
        EXPECT_EQ(SharedCount(), Before);
    }

    Tgx2DStorage T(0, 0);
    try {
        // Picture number 0 fails as a list index of -1, the number less one, rather than as a read
        // error.
        LoadStore(T, Row2(Data().I(1).B(3).I(0).I(0).I(0)));
        FAIL() << "picture number 0 was taken";
    } catch (const EListError& E) {
        EXPECT_STREQ(E.what(), "List index out of bounds (-1)");
    }
    // The store still has no rows after the failure.
    EXPECT_EQ(T.AllocRows(), 0);
}

TEST(GridDataStream, ALargeRowNumberCostsOneRow) {
    // One far row holding the integer 7 in column 1, then the end and no pictures.
    const std::string Bytes = Data().I(0x7FFFFFB).I(1).B(2).I(7).I(0).I(0).Bytes;
    Tgx2DStorage T(0, 0);
    LoadStore(T, Bytes);
    EXPECT_EQ(T.GetValue(1, 0x7FFFFFB).AsInteger(), 7);
    EXPECT_EQ(T.MaxRowSet(), 0x7FFFFFB);
    // The far row number is kept, yet only one row holds cells.
    EXPECT_EQ(T.RowsHeld(), 1);
    // The same bytes come back when it is saved.
    EXPECT_EQ(SavedStore(T), Bytes);
    // Rows still count and move as before.
    T.DeleteRows(1, 0x7FFFFFA);
    EXPECT_EQ(T.GetValue(1, 1).AsInteger(), 7);
    // 11 matches a table sized ten past the far row with the deleted count taken off: 0x7FFFFFB +
    // 10 - 0x7FFFFFA.
    EXPECT_EQ(T.AllocRows(), 11);
}

TEST(GridDataStream, AnUnreadableImageLeavesTheStoreAsItWas) {
    Tgx2DStorage T(0, 0);
    T.SetValue(1, 1, vtpInteger, Variant(1));
    const int Before = SharedCount();
    // Row 1 shows picture 1 in two cells, the picture count is 1, and 64 bytes follow that are no
    // image.
    const std::string Bytes =
        Data().I(1).I(2).B(3).I(1).B(3).I(1).I(0).I(1).Raw(std::string(64, 'x')).Bytes;
    EXPECT_ANY_THROW(LoadStore(T, Bytes));
    // The earlier integer survives and column 2 got no picture.
    EXPECT_EQ(T.GetValueType(1, 1), vtpInteger);
    EXPECT_EQ(T.GetValueType(2, 1), vtpNone);
    EXPECT_EQ(SharedCount(), Before);
}

TEST(GridDataStream, APictureCellTheStreamOverwritesLeavesItsBitmapToTheOthers) {
    TBitmap A;
    A.SetSize(2, 1);
    // Row 1 comes twice: its picture cell becomes a number, and the picture
    // moves on to column 2.
    const std::string Bytes =
        Data().I(1).I(1).B(3).I(1).I(1).I(2).B(2).I(5).B(3).I(1).I(0).I(1).Raw(Image(A)).Bytes;
    const int Before = SharedCount();
    {
        Tgx2DStorage T(0, 0);
        LoadStore(T, Bytes);
        EXPECT_EQ(T.GetValue(1, 1).AsInteger(), 5);
        TBitmap* Read = BitmapAt(T, 2, 1);
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(Read->Width(), 2);
        // The overwritten cell gave up its hold, so only column 2 counts.
        EXPECT_EQ(SharedBitmapElement(Read)->RefCount, 1);
    }
    // Once the store is destroyed, the picture is given back.
    EXPECT_EQ(SharedCount(), Before);
}

TEST(GridDataStream, EveryCellKindRoundTripsAnEmptyPictureIncluded) {
    TBitmap Empty, Picture;
    Picture.SetSize(2, 1);
    Tgx2DStorage S(0, 0);
    S.SetValue(1, 1, vtpString, Variant("ab"));
    S.SetValue(2, 1, vtpInteger, Variant(-5));
    // The empty bitmap is shown in two cells, 3,1 and 1,2.
    S.SetValue(3, 1, vtpPicture, VarFromObject(&Empty));
    S.SetValue(4, 1, vtpPictureName, Variant("list.7"));
    S.SetValue(5, 1, vtpNull, Null());
    S.SetValue(6, 1, vtpPicture, VarFromObject(&Picture));
    S.SetValue(1, 2, vtpPicture, VarFromObject(&Empty));
    const std::string Bytes = SavedStore(S);

    const int Before = SharedCount();
    {
        Tgx2DStorage T(0, 0);
        LoadStore(T, Bytes);
        EXPECT_EQ(T.GetValue(1, 1).AsString(), "ab");
        EXPECT_EQ(T.GetValue(2, 1).AsInteger(), -5);
        TBitmap* ReadEmpty = BitmapAt(T, 3, 1);
        ASSERT_NE(ReadEmpty, nullptr);
        EXPECT_TRUE(ReadEmpty->Empty());
        // Both cells read back as one bitmap, so the empty bitmap was numbered and written like
        // any other.
        EXPECT_EQ(BitmapAt(T, 1, 2), ReadEmpty);
        EXPECT_EQ(T.GetValue(4, 1).AsString(), "list.7");
        EXPECT_TRUE(T.GetValue(5, 1).IsEmpty()); // a null cell stores nothing when read
        TBitmap* ReadPicture = BitmapAt(T, 6, 1);
        ASSERT_NE(ReadPicture, nullptr);
        EXPECT_EQ(ReadPicture->Width(), 2);
        // The null cell read back as nothing, so S drops it before the two saves are compared.
        S.ClearValue(5, 1);
        EXPECT_EQ(SavedStore(T), SavedStore(S));
    }
    EXPECT_EQ(SharedCount(), Before);
}

} // namespace

// The cell store and its "Data" stream, byte for byte, as a grid's form
// writes and reads it.
namespace {

using namespace grid;
using ByteVector = std::vector<unsigned char>;

// Builds the expected stream the way the format reads.
struct Expect {
    // The same field layout as Data, kept as unsigned bytes.
    ByteVector B;
    Expect& I(std::int32_t V) {
        for (int K = 0; K < 4; ++K)
            B.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(V) >> (8 * K)));
        return *this;
    }
    // Writes the type as its value in a single byte.
    Expect& T(TgxValueType V) {
        B.push_back(static_cast<unsigned char>(V));
        return *this;
    }
    Expect& S(const std::string& Text) {
        I(static_cast<std::int32_t>(Text.size()));
        B.insert(B.end(), Text.begin(), Text.end());
        return *this;
    }
};

ByteVector Save(const Tgx2DStorage& Store) {
    TMemoryStream M;
    Store.SaveToStream(&M);
    const auto* P = static_cast<const unsigned char*>(M.Memory());
    return ByteVector(P, P + M.GetSize());
}

// Same as LoadStore: write, rewind, then load with an optional map.
void LoadBytes(Tgx2DStorage& Store, const ByteVector& Data, const TList* Map = nullptr) {
    TMemoryStream M;
    M.Write(Data.data(), static_cast<int>(Data.size()));
    M.SetPosition(0);
    Store.LoadFromStream(&M, Map);
}

// Texts are given as AnsiString variants.
Variant Text(const char* S) {
    return Variant(AnsiString(S));
}

TEST(CellStoreStream, WritesEachKindOfCellAsTheFormatSays) {
    Tgx2DStorage Store(0, 0);
    // An empty store: end of rows, then no pictures.
    EXPECT_EQ(Save(Store), Expect().I(0).I(0).B);

    Store.SetValue(1, 2, vtpString, Text("ab"));
    // column 2 left as vtpNone in the middle
    Store.SetValue(3, 2, vtpInteger, Variant(-7));
    Store.SetValue(4, 2, vtpNull, Null());
    Store.SetValue(5, 2, vtpString, Text(""));
    Store.SetValue(6, 2, vtpPictureName, Text("pic"));
    // A row once wider, cleared back to column 2.
    Store.SetValue(1, 5, vtpInteger, Variant(1));
    Store.SetValue(2, 5, vtpInteger, Variant(2));
    Store.SetValue(4, 5, vtpInteger, Variant(4));
    // Setting vtpNone with Unassigned clears column 4, so row 5 is written with two columns.
    Store.SetValue(4, 5, vtpNone, Unassigned());
    // A row whose only cell was cleared is not written; nor the backup row.
    Store.SetValue(1, 7, vtpString, Text("gone"));
    Store.ClearValue(1, 7);
    // Row 0 is the backup row.
    Store.SetValue(1, 0, vtpString, Text("backup"));

    const ByteVector Want = Expect()
                           .I(2).I(6)
                           .T(vtpString).S("ab")
                           .T(vtpNone)
                           .T(vtpInteger).I(-7)
                           .T(vtpNull)
                           .T(vtpString).S("")
                           .T(vtpPictureName).S("pic")
                           .I(5).I(2)
                           .T(vtpInteger).I(1)
                           .T(vtpInteger).I(2)
                           .I(0)
                           .I(0)
                           .B;
    // Row 2's unset column 2 is a lone type byte; row 5 stops at column 2.
    EXPECT_EQ(Save(Store), Want);

    // Read back without a map: the Null cell stays unset, the empty text is a text.
    Tgx2DStorage Back(0, 0);
    Back.SetValue(9, 9, vtpInteger, Variant(9));
    // Without a map the load replaces everything, so cell 9,9 goes.
    LoadBytes(Back, Want);
    EXPECT_EQ(Back.GetValueType(9, 9), vtpNone);
    EXPECT_EQ(Back.GetValue(1, 2).AsString(), "ab");
    EXPECT_EQ(Back.GetValue(3, 2).AsInteger(), -7);
    EXPECT_EQ(Back.GetValueType(4, 2), vtpNone);
    EXPECT_TRUE(Back.GetValue(4, 2).IsEmpty());
    EXPECT_EQ(Back.GetValueType(5, 2), vtpString);
    EXPECT_EQ(Back.GetValue(5, 2).AsString(), "");
    EXPECT_EQ(Back.GetValueType(6, 2), vtpPictureName);
    EXPECT_EQ(Back.GetValue(2, 5).AsInteger(), 2);
    // Nothing from the stream lands in the backup row.
    EXPECT_EQ(Back.GetValueType(1, 0), vtpNone);

    // Eight zero bytes empty a store.
    LoadBytes(Back, Expect().I(0).I(0).B);
    // MaxRowSet 0: no row holds cells any more.
    EXPECT_EQ(Back.MaxRowSet(), 0);
    EXPECT_EQ(Save(Back), Expect().I(0).I(0).B);
}

TEST(CellStoreStream, AColumnMapPlacesDropsAndKeeps) {
    Tgx2DStorage Store(0, 0);
    Store.SetValue(5, 1, vtpString, Text("kept"));
    Store.SetValue(7, 1, vtpString, Text("cleared"));
    // A TList of integers held as pointers serves as a column map, just as the TgxIntegerList did
    // above.
    TList Map;
    Map.Add(reinterpret_cast<void*>(std::intptr_t{7})); // stream column 1 -> 7
    Map.Add(reinterpret_cast<void*>(std::intptr_t{0})); // stream column 2 dropped
    const ByteVector Data = Expect()
                           .I(1).I(3)
                           .T(vtpInteger).I(11)
                           .T(vtpString).S("dropped")
                           .T(vtpInteger).I(33)
                           .I(-4).I(1).T(vtpInteger).I(44) // a row below 1 is read and dropped
                           .I(0).I(0)
                           .B;
    LoadBytes(Store, Data, &Map);
    // Column 7's text is replaced by stream column 1's integer.
    EXPECT_EQ(Store.GetValue(7, 1).AsInteger(), 11);
    // Stream column 2 is dropped, and nothing else is placed in column 2.
    EXPECT_EQ(Store.GetValueType(2, 1), vtpNone);
    // Stream column 3 lies past the map's two entries, so it keeps number 3.
    EXPECT_EQ(Store.GetValue(3, 1).AsInteger(), 33);
    // Column 5 is no map target, so its cell survives the load.
    EXPECT_EQ(Store.GetValue(5, 1).AsString(), "kept");
}

TEST(CellStoreStream, ABitmapShownInManyCellsIsWrittenOnceAndSharedWhenRead) {
    EnsureQtApplication();
    TBitmap A, B;
    A.SetSize(2, 1);
    // One distinct pixel per bitmap, so the copies read back can be told apart.
    A.ScanLine(0)[0] = 0x00FF0000;
    B.SetSize(1, 1);
    B.ScanLine(0)[0] = 0x000000FF;
    auto Store = std::make_unique<Tgx2DStorage>(0, 0);
    Store->SetValue(1, 1, vtpPicture, VarFromObject(&A));
    Store->SetValue(2, 1, vtpPicture, VarFromObject(&A));
    Store->SetValue(1, 2, vtpPicture, VarFromObject(&B));
    Store->SetValue(2, 2, vtpPicture, VarFromObject(&A));
    const ByteVector Data = Save(*Store);
    // More than the eight bytes of an empty store: rows and pictures were written.
    ASSERT_GT(Data.size(), 8u);
    // Cells: row 1 pictures 1,1; row 2 pictures 2,1.
    const ByteVector Head = Expect()
                           .I(1).I(2).T(vtpPicture).I(1).T(vtpPicture).I(1)
                           .I(2).I(2).T(vtpPicture).I(2).T(vtpPicture).I(1)
                           .I(0).I(2)
                           .B;
    // Only the head is compared; the images after it are in the bitmaps' own saved form.
    EXPECT_TRUE(std::equal(Head.begin(), Head.end(), Data.begin()));

    // A program's bitmap is never the store's to free.
    Store.reset();
    EXPECT_EQ(A.Width(), 2);

    Tgx2DStorage Back(0, 0);
    LoadBytes(Back, Data);
    auto* PA = dynamic_cast<TBitmap*>(VarToObject(Back.GetValue(1, 1)));
    auto* PB = dynamic_cast<TBitmap*>(VarToObject(Back.GetValue(1, 2)));
    ASSERT_NE(PA, nullptr);
    ASSERT_NE(PB, nullptr);
    EXPECT_EQ(VarToObject(Back.GetValue(2, 1)), PA);
    EXPECT_EQ(VarToObject(Back.GetValue(2, 2)), PA);
    EXPECT_EQ(PA->Width(), 2);
    // Only the low 24 bits are compared, leaving the pixel's top byte out.
    EXPECT_EQ(PA->ScanLine(0)[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PB->ScanLine(0)[0] & 0xFFFFFF, 0x0000FFu);
    ASSERT_NE(SharedBitmapElement(PA), nullptr);
    // PA is shown in three cells: 1,1, 2,1 and 2,2.
    EXPECT_EQ(SharedBitmapElement(PA)->RefCount, 3);

    // Clearing the last cell that shows a read bitmap frees it.
    Back.ClearValue(1, 2);
    // PB was shown only at 1,2, so clearing that cell drops its shared entry.
    EXPECT_EQ(SharedBitmapElement(PB), nullptr);
    Back.SetValue(1, 1, vtpInteger, Variant(1));
    Back.DeleteCols(1, 2);
    // PA's three cells go by overwriting 1,1 and deleting columns 1 and 2; with the last one gone
    // it has no shared entry.
    EXPECT_EQ(SharedBitmapElement(PA), nullptr);
}

// A damaged stream fails with an error and leaves the store as it was:
// a form that cannot be read loses none of the values the grid held.
TEST(CellStoreStream, ADamagedStreamFailsAndLeavesTheStoreAsItWas) {
    EnsureQtApplication();
    struct Case {
        const char* Name;
        ByteVector Data;
    };
    // Each case opens with a good row 1 holding "ok", then breaks in row 2 or in the picture part.
    const Case Cases[] = {
        {"cut in a text", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpString).I(50).B},
        {"cut in a count", Expect().I(1).I(1).T(vtpString).S("ok").I(2).B},
        {"picture number 0", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpPicture).I(0).I(0).I(0).B},
        {"picture number below 0", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpPicture).I(-3).I(0).I(0).B},
        {"text length below 0", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpString).I(-1).I(0).I(0).B},
        {"text longer than the stream", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpString).I(0x7FFFFFFF).I(0).I(0).B},
        {"column count beyond the stream", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(0x7FFFFFFF).T(vtpNull).I(0).I(0).B},
        {"bitmap count beyond the stream", Expect().I(1).I(1).T(vtpString).S("ok").I(0).I(0x7FFFFFFF).B},
        {"no bitmap image", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpPicture).I(1).I(0).I(1).B},
        {"bad bitmap image", Expect().I(1).I(1).T(vtpString).S("ok").I(2).I(1).T(vtpPicture).I(1).I(0).I(1).I(0x12345678).I(0).B},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Tgx2DStorage Store(0, 0);
        Store.SetValue(1, 1, vtpString, Text("before"));
        // Had the load taken effect, row 1 would hold "ok" instead of "before".
        EXPECT_ANY_THROW(LoadBytes(Store, C.Data));
        EXPECT_EQ(Store.GetValue(1, 1).AsString(), "before");
        EXPECT_EQ(Store.MaxRowSet(), 1);
    }
}

// Counts shared bitmaps as SharedCount does, 0 when there is no list.
int SharedBitmapCount() {
    return SharedBitmaps() ? SharedBitmaps()->Count() : 0;
}

// Pictures a load makes but no kept cell holds are given back, whether the
// load ends well or not; an empty bitmap makes the round trip too.
TEST(CellStoreStream, PicturesNoCellKeepsAreGivenBack) {
    EnsureQtApplication();
    TBitmap Empty, Dot;
    Dot.SetSize(1, 1);
    ByteVector Images;
    {
        Tgx2DStorage Source(0, 0);
        Source.SetValue(1, 1, vtpPicture, VarFromObject(&Empty));
        Source.SetValue(2, 1, vtpPicture, VarFromObject(&Dot));
        // Only the bytes are kept; Source is destroyed before the count is taken.
        Images = Save(Source);
    }
    const int Before = SharedBitmapCount();
    {
        Tgx2DStorage Back(0, 0);
        LoadBytes(Back, Images);
        auto* Read = dynamic_cast<TBitmap*>(VarToObject(Back.GetValue(1, 1)));
        ASSERT_NE(Read, nullptr);
        EXPECT_TRUE(Read->Empty());
        // Two pictures read, two shared bitmaps made, the empty one included.
        EXPECT_EQ(SharedBitmapCount(), Before + 2);
    }
    EXPECT_EQ(SharedBitmapCount(), Before);

    TList Map;
    Map.Add(reinterpret_cast<void*>(std::intptr_t{0}));
    Map.Add(reinterpret_cast<void*>(std::intptr_t{0}));
    Tgx2DStorage Dropped(0, 0);
    // Both stream columns are dropped, so no cell keeps a picture and no row holds cells.
    LoadBytes(Dropped, Images, &Map);
    EXPECT_EQ(Dropped.MaxRowSet(), 0);
    EXPECT_EQ(SharedBitmapCount(), Before);

    // Dropping the last three bytes cuts the final image short.
    ByteVector Cut(Images.begin(), Images.end() - 3);
    EXPECT_ANY_THROW(LoadBytes(Dropped, Cut));
    EXPECT_EQ(SharedBitmapCount(), Before);
}

TEST(CellStoreStream, UnassignedAllocatesNothingAndClearsATypedCell) {
    Tgx2DStorage Store(0, 0);
    // A typed but unassigned value on an empty cell allocates no rows.
    Store.SetValue(4, 4, vtpString, Unassigned());
    EXPECT_EQ(Store.AllocRows(), 0);
    Store.SetValue(4, 4, vtpString, Text("x"));
    Store.SetValue(4, 4, vtpString, Unassigned());
    EXPECT_EQ(Store.GetValueType(4, 4), vtpNone);
    // MaxColValueSet(4) is 0: row 4 has no set cell left.
    EXPECT_EQ(Store.MaxColValueSet(4), 0);
}

TEST(CellStoreStream, DeletingColumnsKeepsFewSpareSlotsAndFreesMany) {
    struct Case {
        std::int32_t Cols, First, Last, WantCount, WantCapacity;
    };
    const Case Cases[] = {
        {12, 2, 3, 10, 12}, // 2 spare: kept
        {20, 2, 10, 11, 11}, // 9 spare: given back
        {10, 9, 15, 8, 10},  // cut at the row's end
    };
    for (const Case& C : Cases) {
        // Trace key such as 1203 for twelve columns with Last 3.
        SCOPED_TRACE(C.Cols * 100 + C.Last);
        Tgx2DStorage Store(0, 0);
        // Rows first, so row 1 exists before its columns are sized.
        Store.ResizeRows(3);
        Store.ResizeRowCols(1, C.Cols);
        for (std::int32_t Col = 1; Col <= C.Cols; ++Col)
            Store.SetValue(Col, 1, vtpInteger, Variant(Col));
        // Columns after Last move left by the deleted count; past the row's end there is nothing
        // to delete, so 9 to 15 of 10 removes two.
        Store.DeleteCols(C.First, C.Last);
        EXPECT_EQ(Store.ColCount(1), C.WantCount);
        EXPECT_EQ(Store.ColCapacity(1), C.WantCapacity);
        // Where First lies past the new count the cell is empty; otherwise it holds what was
        // column Last+1, e.g. 4 after columns 2 and 3 go.
        EXPECT_EQ(Store.GetValue(C.First, 1).IsEmpty(), C.First > C.WantCount);
        if (C.First <= C.WantCount)
            EXPECT_EQ(Store.GetValue(C.First, 1).AsInteger(), C.Last + 1);
        EXPECT_TRUE(Store.GetValue(C.WantCount + 1, 1).IsEmpty());
    }
}

TEST(CellStoreStream, RowsEditedMoveAndCopyAsWholeRows) {
    Tgx2DStorage Store(0, 0);
    Store.SetValue(1, 1, vtpString, Text("r1"));
    Store.SetValue(2, 3, vtpString, Text("r3"));
    Store.SetValue(1, 4, vtpInteger, Variant(4));

    // Restoring the backup of a row that had no cells empties it again.
    Store.BackupRow(2);
    // Typed after the backup was taken.
    Store.SetValue(1, 2, vtpString, Text("typed"));
    Store.RestoreBackupRow(2);
    EXPECT_EQ(Store.GetValueType(1, 2), vtpNone);
    // The restore takes the backup row's content, leaving row 0 with no set cell.
    EXPECT_EQ(Store.MaxColValueSet(0), 0);

    // And of a row with cells brings them back.
    Store.BackupRow(3);
    // Row 3 changes and gains a cell after its backup.
    Store.SetValue(2, 3, vtpInteger, Variant(0));
    Store.SetValue(5, 3, vtpInteger, Variant(5));
    Store.RestoreBackupRow(3);
    EXPECT_EQ(Store.GetValue(2, 3).AsString(), "r3");
    // Column 5 was not in the backup, so the restore empties it.
    EXPECT_EQ(Store.GetValueType(5, 3), vtpNone);

    Store.DeleteRows(2, 3);
    // Row 4 moved up two places to row 2.
    EXPECT_EQ(Store.GetValue(1, 2).AsInteger(), 4);
    EXPECT_EQ(Store.MaxRowSet(), 2);

    Tgx2DStorage Copy(0, 0);
    // Copy's own row 9 must go with the Assign.
    Copy.SetValue(1, 9, vtpString, Text("old"));
    Store.SetDesignMode(true);
    // Fills the backup row so the copy can show it was left behind.
    Store.BackupRow(1);
    Copy.Assign(&Store);
    // Assign carries design mode as well as cells.
    EXPECT_TRUE(Copy.DesignMode());
    EXPECT_EQ(Copy.GetValue(1, 1).AsString(), "r1");
    EXPECT_EQ(Copy.GetValue(1, 2).AsInteger(), 4);
    EXPECT_EQ(Copy.GetValueType(1, 9), vtpNone);
    // The backup row is not copied.
    EXPECT_EQ(Copy.GetValueType(1, 0), vtpNone);
    // The saves match because the stream never holds row 0.
    EXPECT_EQ(Save(Copy), Save(Store));
}

TEST(CellStoreStream, AValueThatCannotBecomeTheTypeFailsAfterClearingTheCell) {
    Tgx2DStorage Store(0, 0);
    Store.SetValue(2, 2, vtpString, Text("text"));
    // The text cannot become an integer, so SetValue throws.
    EXPECT_ANY_THROW(Store.SetValue(2, 2, vtpInteger, Text("not a number")));
    // Only that the cell is no longer a text is checked.
    EXPECT_NE(Store.GetValueType(2, 2), vtpString);
}

} // namespace

namespace {

// Rows and columns come in steps: the expected size first, then ten beyond
// the one wanted.
TEST(CellStoreStream, RowsAndColumnsGrowInSteps) {
    // Setting row 3 gives 101 rows, 0 to 100, and ten columns in row 3: the sizes the constructor
    // was given.
    Tgx2DStorage Store(10, 100);
    Store.SetValue(1, 3, vtpInteger, Variant(1));
    EXPECT_EQ(Store.AllocRows(), 101);
    EXPECT_EQ(Store.ColCount(3), 10);
    EXPECT_EQ(Store.MaxColValueSet(3), 1);
    Store.SetValue(12, 3, vtpInteger, Variant(12));
    // Column 12 is past 10, so the row grows to 12 + 10 = 22.
    EXPECT_EQ(Store.ColCount(3), 22);
    Store.SetValue(1, 500, vtpInteger, Variant(1));
    // Row 500 is past 100, so rows grow to 500 + 10 = 510.
    EXPECT_EQ(Store.AllocRows(), 510);

    // A row whose cells were cleared one by one still has its columns.
    Store.ClearValue(1, 500);
    // Clearing the cell leaves row 500 counted.
    EXPECT_EQ(Store.MaxRowSet(), 500);
    Store.ClearRow(500, 0);
    // ClearRow drops it, and row 3 is again the last with cells.
    EXPECT_EQ(Store.MaxRowSet(), 3);

    Store.SetValue(1, 0, vtpInteger, Variant(0));
    // Clear from row 1 with true also empties backup row 0 and gives back every row.
    Store.Clear(1, true);
    EXPECT_EQ(Store.GetValueType(1, 0), vtpNone);
    EXPECT_EQ(Store.MaxRowSet(), 0);
    EXPECT_EQ(Store.AllocRows(), 0);
}

} // namespace
