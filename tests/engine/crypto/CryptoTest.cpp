/*
 * Checks the Base64, SHA-1, key derivation and AES-256-CBC functions against known vectors, and
 * checks that bad input comes back as an empty result, in most cases with a message. The two hex
 * helpers turn the vectors into bytes and digests into text that can be read in a failure. The AES
 * tests share one set of NIST constants, and the tests with padding build on the same values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Sha1.h"

namespace {

using namespace Engine::Crypto;
using ::testing::HasSubstr;

// Reads two digits at a time; a single digit left at the end is ignored. std::stoi throws when a
// pair does not begin with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string ToHex(ByteView bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // The high half of the byte comes first, so 0xA9 becomes "a9".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

TEST(Base64Test, Rfc4648VectorsBothWays) {
    // The lengths from 0 to 6 go through each padding case twice. The last row gives the 6-bit
    // values 62 and 63, the only ones written as "+" and "/".
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(ToString(*decoded), plain);
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    // 255 bytes are 85 whole groups of three and need no padding; 256 leave one byte over, so that
    // text ends in two "=" signs.
    for (size_t len : {255u, 256u}) {  // both padding widths
        const ByteView part(all.data(), len);
        auto back = Base64Decode(Base64Encode(part));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, Bytes(part.begin(), part.end()));
    }
}

TEST(Base64Test, WhitespaceIsSkippedAndMalformedTextIsAnError) {
    EXPECT_EQ(ToString(Base64Decode("Zm9v\r\nYmFy ").value()), "foobar");
    // The faults are of different kinds: a length that is no multiple of four, a character outside
    // the alphabet, padding too early or too long, and text that goes on after the padding.
    for (const char* bad : {"Zm9", "Zm9v!", "Zg=a", "=Zg=", "Zg===", "Z===", "====", "Zm9v=", "Zm=v", "Zg==Zg=="}) {
        std::string error;
        EXPECT_FALSE(Base64Decode(bad, &error).has_value()) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(Sha1Test, KnownDigests) {
    EXPECT_EQ(ToHex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // This message has 56 bytes. With the marker byte and the 8-byte length it no longer fits one
    // 64-byte block, so the hash has to run over a second one.
    EXPECT_EQ(ToHex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

// Expected values were computed independently from the derivation rule (hashlib, outside the
// project): base = SHA1^(n-1)(password || salt), block 0 = SHA1(base), block k = SHA1("k" || base).
TEST(Pbkdf1Sha1Test, MatchesPasswordDeriveBytes) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        size_t length;
        const char* hex;
    };
    // Each block gives 20 bytes, and the length asked for does not change them. The 32-byte key is
    // block 0 and the first 12 bytes of block 1, so the first row's digest is the beginning of the
    // second row's.
    const std::vector<Case> cases = {
        {"password", "saltsalt", 100, 20, "1814212894717e17c5ad871a6739928416acf280"},
        {"password", "saltsalt", 100, 32, "18bb63c4497d46fdfffd6ef8b97bb0f79f6c7b93f7ad76643f1c54f5f81ac58f"},
        // The save key's shape: an 18-character passphrase, no salt, 100 iterations, 32 bytes.
        {"Vokarin-Key-2024-x", "", 100, 32, "d8a06a1719d82164d4a21a9482f95b1e0fb5b5ba2060fa3888ebb1526306ad6b"},
        // One iteration hashes twice, as two do: a quirk of the .NET deriver kept on purpose.
        {"password", "", 1, 20, "24e8bc4fafebcae1168ab413a8a43fab4e033c96"},
        {"password", "", 2, 20, "24e8bc4fafebcae1168ab413a8a43fab4e033c96"},
        // Twelve blocks: the counter prefix goes to two digits.
        {"pass", "NaCl", 5, 230,
         "66dabad93243923bf05f4aab0c58946207a7c5eff6d22f84fed1bee90b3a6bcede0bc58eddd9f7106a9a4a271ff9ebaa507d3fc2362d"
         "06a53465c8bca9e4a69fb900ac2b83729458a17e5b637737a920d3a775a9c045f39eeda8f8d30b1af37071587238e9e8e6bc2e22a66"
         "3731ae5a566dad12bdbb7f2a6cdab1ad082566089c93c0755cc45b55fec33edfd35f57743d83d614391600cdc36a701f8453a8851c4"
         "e2a90fe8989f09c11a9c0ed1ce56789d18708ec6e3acb2916138961f6c4132fb344dd74dffe0cc67711c7e5c720e94ef0f82dca1ca1"
         "0877f72b434ef2f163e22997ab7816c"},
    };
    for (const auto& c : cases) {
        auto key = Pbkdf1Sha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(ToHex(*key), c.hex) << c.password << " " << c.iterations << " " << c.length;
    }
}

TEST(Pbkdf1Sha1Test, RefusesWhatDotNetCannotProduce) {
    // Zero iterations are refused, as there would be no base to derive from.
    EXPECT_FALSE(Pbkdf1Sha1(AsBytes("pw"), {}, 0, 20).has_value());
    EXPECT_FALSE(Pbkdf1Sha1(AsBytes("pw"), {}, 10, 20001).has_value());
    // 20000 bytes are exactly 1000 blocks, so the counter ends at 999. One byte more would need
    // block 1000 with a fourth digit, and that is refused.
    EXPECT_EQ(Pbkdf1Sha1(AsBytes("pw"), {}, 10, 20000)->size(), 20000u);
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt) and F.2.6 (CBC-AES256.Decrypt).
const Bytes kNistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
// The vector has 16 bytes, one AES block, and the plain text below has 64, so it can be encrypted
// without padding.
const Bytes kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kNistCipher = FromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(AesCbcTest, NistVectorsWithoutPadding) {
    EXPECT_EQ(AesCbcEncrypt(kNistKey, kNistIv, kNistPlain, nullptr, AesPadding::None), kNistCipher);
    EXPECT_EQ(AesCbcDecrypt(kNistKey, kNistIv, kNistCipher, nullptr, AesPadding::None), kNistPlain);
}

TEST(AesCbcTest, Pkcs7AddsAFullBlockToWholeBlocksAndRoundTripsEveryLength) {
    auto padded = AesCbcEncrypt(kNistKey, kNistIv, kNistPlain);
    ASSERT_TRUE(padded.has_value());
    // PKCS#7 adds at least one byte, so 64 bytes that already fill four blocks get a fifth block
    // made of padding alone, 80 bytes in all.
    ASSERT_EQ(padded->size(), kNistPlain.size() + 16);
    // In CBC a block depends only on itself and those before it, so the padding at the end leaves
    // the first 64 bytes as they were.
    EXPECT_EQ(Bytes(padded->begin(), padded->begin() + 64), kNistCipher);

    for (size_t len = 0; len <= 33; ++len) {
        const Bytes plain(kNistPlain.begin(), kNistPlain.begin() + static_cast<std::ptrdiff_t>(len));
        auto cipher = AesCbcEncrypt(kNistKey, kNistIv, plain);
        ASSERT_TRUE(cipher.has_value());
        // The size goes up to the next multiple of 16 and never stays equal to the input: 0 and 15
        // bytes give 16, 16 bytes give 32, and 33 give 48.
        EXPECT_EQ(cipher->size(), (len / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(kNistKey, kNistIv, *cipher), plain) << len;
    }
}

// The text has 13 bytes and becomes a single block with 3 bytes of padding, so damage to the last
// block is damage to the only one.
TEST(AesCbcTest, BadInputIsAnErrorNotACrash) {
    const Bytes cipher = AesCbcEncrypt(kNistKey, kNistIv, AsBytes("{\"coins\":240}")).value();
    Bytes wrongKey = kNistKey;
    // One changed bit in the key garbles the whole decrypted block. Plain CBC has no checksum, so
    // the padding is the only thing that shows it. Garbled bytes could end in valid padding by
    // chance, but with fixed inputs the outcome is the same on each run.
    wrongKey[0] ^= 1;
    Bytes damaged = cipher;
    damaged.back() ^= 0x55;

    struct Case {
        const char* name;
        Bytes key, iv, data;
        const char* message;
    };
    // The message is compared as well, so a case cannot pass by failing for another reason. Empty
    // data does divide by 16, and is refused only because it holds no padding.
    const std::vector<Case> cases = {
        {"wrong key", wrongKey, kNistIv, cipher, "bad padding"},
        {"damaged last block", kNistKey, kNistIv, damaged, "bad padding"},
        {"cut short", kNistKey, kNistIv, Bytes(cipher.begin(), cipher.end() - 1), "multiple of the 16-byte block"},
        {"empty", kNistKey, kNistIv, {}, "bad padding"},
        {"16-byte key", Bytes(16, 1), kNistIv, cipher, "not 32"},
        {"short IV", kNistKey, Bytes(8, 1), cipher, "not 16"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AesCbcDecrypt(c.key, c.iv, c.data, &error).has_value()) << c.name;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
    }
    std::string error;
    // Without padding the caller must bring whole blocks, and these three bytes are not one.
    EXPECT_FALSE(AesCbcEncrypt(kNistKey, kNistIv, AsBytes("odd"), &error, AesPadding::None).has_value());
    EXPECT_THAT(error, HasSubstr("multiple"));
}

}  // namespace
