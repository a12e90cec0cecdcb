// SHA-256 against the examples of FIPS 180-2, of bytes and of a file.
#include <gtest/gtest.h>

#include <string>

#include "platform/sha256.h"
#include "support/scratch_dir.h"

namespace {

TEST(Sha256, TheStandardsExamples)
{
    // The lengths exercise the padding, which needs 9 bytes beyond the message. The 56-byte
    // message leaves only 8 in its block, so the padding runs into a second one; 1000000 is
    // exactly 15625 blocks of 64, so the padding gets a block of its own.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
        // The same bytes added in uneven pieces.
        platform::Sha256 pieces;
        // Steps run 1, 4, 13, 40, 24, 73 and on, never above 97, so pieces end at varying places
        // within the 64-byte blocks. "at" must advance before "step" changes, or bytes would be
        // skipped; min trims the last piece, so "abc" goes in as 1 and 2 bytes. The empty message
        // adds nothing before finishHex.
        for (std::size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 97 + 1)
            pieces.add(c.message.data() + at, std::min(step, c.message.size() - at));
        EXPECT_EQ(pieces.finishHex(), c.digest) << c.message.size() << " bytes in pieces";
    }
}

TEST(Sha256, AFileOfAMillionAs)
{
    const testsupport::ScratchDir scratch;
    testsupport::writeBytes(scratch.file("a.txt"), std::string(1000000, 'a'));
    const auto digest = platform::fileSha256Hex(scratch.file("a.txt"));
    // The result holds either a digest or a problem; stopping here keeps std::get from throwing
    // when the file could not be read.
    ASSERT_TRUE(std::holds_alternative<std::string>(digest));
    EXPECT_EQ(std::get<std::string>(digest), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
