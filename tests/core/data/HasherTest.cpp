/*
 * Tests the encryption of stored records from two sides: Hasher's own round trip, and a second
 * decryptor written here directly on OpenSSL. OpenSslDecrypt takes its key from DeriveKey, which
 * chains Sha1, so a ciphertext made by Hasher::DoMeFavor or stored by DataManager::Save has to
 * open without Hasher's help. The remaining tests feed in wrong settings, damaged text and an IV
 * of the wrong length, and check how a settings file and environment variables override the
 * defaults. Settings passed to OpenSslDecrypt must be the ones the text was encrypted with.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <stdlib.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/Hasher.h"
#include "core/data/SaveCodecSettings.h"
#include "engine/storage/Json.h"
#include "tests/core/data/DataTestSupport.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using Core::Data::SaveCodecSettings;
using TARVO::Utils::Hasher;
using Bytes = std::vector<unsigned char>;

// The record cipher rebuilt from the standard algorithms with OpenSSL alone, so a mistake shared by
// the game's codec and the engine's crypto cannot hide: PBKDF1-SHA-1 over the passphrase and salt for
// 100 rounds, extended to 32 bytes with SHA1("1" || digest of round 99), AES-256-CBC with PKCS #7.
Bytes Sha1(const Bytes& in) {
    // A SHA-1 digest is always 20 bytes, so the buffer gets its final size up front and the
    // reported length needs no second look.
    Bytes out(SHA_DIGEST_LENGTH);
    unsigned int length = 0;
    EVP_Digest(in.data(), in.size(), out.data(), &length, EVP_sha1(), nullptr);
    return out;
}

Bytes DeriveKey(const std::string& passphrase, const std::string& salt) {
    Bytes digest(passphrase.begin(), passphrase.end());
    digest.insert(digest.end(), salt.begin(), salt.end());
    digest = Sha1(digest);  // round 1
    // Round 1 is done above, so this loop adds 98 more and stops at round 99, which both parts of
    // the key are built from.
    for (int round = 2; round <= 99; ++round) digest = Sha1(digest);
    const Bytes round99 = digest;
    Bytes key = Sha1(round99);  // round 100
    Bytes extension{'1'};
    extension.insert(extension.end(), round99.begin(), round99.end());
    const Bytes extra = Sha1(extension);
    // The 20 bytes of round 100 plus the first 12 of the extension make the 32 bytes that AES-256
    // takes.
    key.insert(key.end(), extra.begin(), extra.begin() + 12);
    return key;
}

// Returns nullopt when the text is not base64 or the cipher text does not end in valid padding.
// The IV is passed as a bare pointer from which OpenSSL reads 16 bytes, so settings.iv must hold
// at least that many.
std::optional<std::string> OpenSslDecrypt(const std::string& base64, const SaveCodecSettings& settings) {
    Bytes cipher(base64.size());
    const int decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts each '=' as a decoded zero byte. "QQ==" reports 3 bytes, and taking
    // off its two padding signs leaves the 1 real byte; without this the cipher would carry extra
    // bytes and no longer be whole blocks.
    size_t padding = 0;
    for (size_t i = base64.size(); i > 0 && base64[i - 1] == '='; --i) ++padding;
    cipher.resize(static_cast<size_t>(decoded) - padding);

    const Bytes key = DeriveKey(settings.passphrase, settings.salt);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // One spare block, because EVP_DecryptUpdate may need room for up to a block more than its
    // input.
    Bytes plain(cipher.size() + 16);
    int n1 = 0, n2 = 0;
    // The chain stops at the first failing step. The final call writes behind the n1 bytes already
    // produced and checks the PKCS #7 padding, so it is the step where a wrong key normally shows.
    const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(),
                                       reinterpret_cast<const unsigned char*>(settings.iv.data())) == 1 &&
                    EVP_DecryptUpdate(ctx, plain.data(), &n1, cipher.data(), static_cast<int>(cipher.size())) == 1 &&
                    EVP_DecryptFinal_ex(ctx, plain.data() + n1, &n2) == 1;
    // Freed before the result is looked at, so the failing path releases the context too.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return std::string(plain.begin(), plain.begin() + n1 + n2);
}

class HasherTest : public DataTesting::DataFixture {};

TEST_F(HasherTest, RoundTripsUtf8TextOfAnyLength) {
    // The lengths sit around the cipher's block size. Padding is always added: an empty text
    // becomes one block of 16 bytes (24 base64 characters), and the text of exactly 16 bytes
    // becomes two blocks.
    for (const std::string& text : {std::string(), std::string("x"), std::string(16, 'a'),
                                    std::string("{\"coins\":240,\"topic\":\"Şİıüğç\"}"), std::string(1000, 'z')}) {
        const std::optional<std::string> cipher = Hasher::DoMeFavor(text);
        ASSERT_TRUE(cipher);
        // Padded base64 comes in groups of four, and the text must be one unbroken line.
        EXPECT_EQ(cipher->size() % 4, 0u);
        EXPECT_EQ(cipher->find('\n'), std::string::npos);
        EXPECT_EQ(Hasher::ThankYou(*cipher), text);
    }
}

TEST_F(HasherTest, AStoredRecordDecryptsWithTheStandardAlgorithms) {
    Core::Data::Player player = Core::Data::DataManager::GenerateNewPlayer();
    player.AddCoins(17);
    ASSERT_TRUE(Core::Data::DataManager::Save(player, "Test"));
    const std::string stored = prefs->GetString("AnalyticUserId");

    // Compares the decrypted text byte for byte with the compact JSON, so field order and spacing
    // count as well as the values.
    EXPECT_EQ(OpenSslDecrypt(stored, SaveCodecSettings::Current()), Engine::DumpCompact(player));

    // The same holds for a build configured with other secrets, salt included.
    const SaveCodecSettings phone{"another-passphrase", "pepper", "0123456789abcdef"};
    const std::optional<std::string> cipher = Hasher::DoMeFavor("{\"coins\":1}", phone);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(OpenSslDecrypt(*cipher, phone), "{\"coins\":1}");
}

// The derived key is kept between saves; every change of passphrase or salt must still give the
// key of the new settings, also when switching back.
TEST_F(HasherTest, TheKeptKeyFollowsEverySettingsChange) {
    const SaveCodecSettings standard = SaveCodecSettings::Current();
    const SaveCodecSettings phone{"another-passphrase", "pepper", "0123456789abcdef"};
    SaveCodecSettings salted = phone;
    salted.salt = "salt";
    const std::string text = "{\"coins\":5}";
    // The order covers a change of everything (standard to phone), a change of the salt alone
    // (phone to salted, salted to phone) and returns to settings used before.
    const std::vector<SaveCodecSettings> sequence = {standard, phone, salted, standard, salted, phone};
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        SCOPED_TRACE(i);
        const std::optional<std::string> cipher = Hasher::DoMeFavor(text, sequence[i]);
        ASSERT_TRUE(cipher);
        // The round trip below would still pass if a stale key were used in both directions;
        // decrypting with an independently derived key would not.
        EXPECT_EQ(OpenSslDecrypt(*cipher, sequence[i]), text);
        EXPECT_EQ(Hasher::ThankYou(*cipher, sequence[i]), text);
        // The text must not open with the previous settings either. Between phone and salted only
        // the salt differs, so there this rests on the derived key alone.
        if (i > 0) EXPECT_NE(OpenSslDecrypt(*cipher, sequence[i - 1]), std::optional<std::string>(text));
    }
}

TEST_F(HasherTest, OtherSettingsOrDamagedTextDoNotDecrypt) {
    const std::optional<std::string> cipher = Hasher::DoMeFavor("{\"coins\":240,\"gems\":0,\"tickets\":0}");
    ASSERT_TRUE(cipher);
    SaveCodecSettings other = SaveCodecSettings::Defaults();
    other.passphrase += "!";
    std::string error;
    // A wrong key shows as bad padding almost always; what matters is that the text never comes back.
    EXPECT_NE(Hasher::ThankYou(*cipher, other, &error),
              std::optional<std::string>("{\"coins\":240,\"gems\":0,\"tickets\":0}"));

    // "AAAA" and "QUJD" are valid base64 but decode to 3 bytes, less than a block. The record is
    // 34 bytes, so its cipher is 48 bytes or 64 characters; without the last four, 45 bytes
    // remain, which is not a whole number of blocks.
    for (const std::string& bad : {std::string("not base64 at all!"), std::string("AAAA"), std::string("QUJD"),
                                   cipher->substr(0, cipher->size() - 4)}) {
        // Cleared each round, so a message left by the previous input cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(Hasher::ThankYou(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(HasherTest, UnusableSettingsAreRefused) {
    SaveCodecSettings shortIv = SaveCodecSettings::Defaults();
    // Eight characters, where AES in CBC mode needs an IV of 16 bytes.
    shortIv.iv = "tooshort";
    std::string error;
    EXPECT_FALSE(Hasher::DoMeFavor("x", shortIv, &error));
    EXPECT_NE(error.find("IV"), std::string::npos);
}

TEST_F(HasherTest, SettingsComeFromAFileAndTheEnvironment) {
    Engine::Testing::TempFolder folder;
    const auto file = folder / "codec.json";
    // The salt is left out on purpose: a key the file does not name must keep its earlier value.
    DataTesting::WriteText(file, R"({"passphrase":"from-the-file","iv":"ffffffffffffffff"})");

    SaveCodecSettings settings = SaveCodecSettings::Defaults();
    ASSERT_TRUE(settings.ApplyFile(file));
    EXPECT_EQ(settings.passphrase, "from-the-file");
    EXPECT_EQ(settings.iv, "ffffffffffffffff");
    EXPECT_EQ(settings.salt, SaveCodecSettings::Defaults().salt);

    DataTesting::WriteText(file, R"({"iv":"short"})");
    std::string error;
    EXPECT_FALSE(settings.ApplyFile(file, &error));
    EXPECT_EQ(settings.iv, "ffffffffffffffff");  // a refused file changes nothing

    ::setenv("VOKARIN_SAVE_PASSPHRASE", "from-the-env", 1);
    ::setenv("VOKARIN_SAVE_IV", "0000000000000000", 1);
    // The checks up to the unsetenv calls are EXPECT and not ASSERT: a fatal failure would return
    // early and leave the variables set for later tests in the same process.
    EXPECT_TRUE(settings.ApplyEnvironment());
    ::setenv("VOKARIN_SAVE_IV", "bad", 1);
    EXPECT_FALSE(settings.ApplyEnvironment(&error));
    ::unsetenv("VOKARIN_SAVE_PASSPHRASE");
    ::unsetenv("VOKARIN_SAVE_IV");
    // Both values come from the accepted call; the refused one with the IV "bad" must not have
    // replaced the 16 zeros.
    EXPECT_EQ(settings.passphrase, "from-the-env");
    EXPECT_EQ(settings.iv, "0000000000000000");
}

}  // namespace
