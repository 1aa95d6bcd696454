#include "support/fixtures.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

std::string WindowsPathOf(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string FixturePath(const std::string& name) { return WindowsPathOf(MURIVO_FIXTURE_DIR "/" + name); }

namespace {
// The build targets Windows XP, whose headers before SP3 do not name the
// algorithm: ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_SHA_256 (12).
constexpr ALG_ID kSha256 = ALG_CLASS_HASH | ALG_TYPE_ANY | 12;
}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  // The AES provider is the one that has SHA-256 (Windows XP SP3 on, and
  // Wine).
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return "";
  std::string hex;
  HCRYPTHASH hash = 0;
  if (CryptCreateHash(provider, kSha256, 0, 0, &hash)) {
    BYTE digest[32];
    DWORD length = sizeof digest;
    if (CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, digest, &length, 0)) {
      static const char kDigits[] = "0123456789abcdef";
      for (DWORD i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
      }
    }
    CryptDestroyHash(hash);
  }
  CryptReleaseContext(provider, 0);
  return hex;
}
