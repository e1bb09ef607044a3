// The save file of the one saved game record: where it lives, its text, its
// digest, and saving, loading and deleting it. A file whose digest does not
// match its contents was edited by hand, and the whole progress is reset.
#pragma once

#include <string>

class GPDataBase {
  public:
    static std::string GetSavePath();
    // The text the digest is taken of: the record without its digest and level choice.
    static std::string SaveObjectJSON();
    // SHA-256 of the UTF-8 bytes, as 64 lower-case hex digits.
    static std::string HashGenerator(const std::string& text);
    // A failed write is logged and leaves the previous file whole; the record
    // stays in memory and the next save moment tries again.
    static void SaveProgress();
    // A file that is there but cannot be read is not damage: the run plays on
    // a fresh record, and saving and clearing are skipped (logged) until the
    // next start, so the file and the stored keys are left as they are.
    static void LoadProgress();
    // Removes the file and clears every stored key; the record in memory stays.
    static void DeleteProgress();
    // Forgets an unreadable file of an earlier run in this process.
    static void ResetStatics();
};
