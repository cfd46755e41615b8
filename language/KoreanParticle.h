#pragma once

#include <string>
#include <string_view>

// A Korean particle written for either ending of the word before it, as
// "이(가)", chosen by how that word ends when it is read aloud: "O 9" (구)
// takes 가, "O 3" (삼) 이, "12" (이) 가; "(으)로" takes 로 after a vowel or
// ㄹ. Hangul, digits and Latin letters are read; closing quotes and
// brackets are passed over.
class KoreanParticle {
public:
    // Where `after` begins with a particle in both forms, after any closing
    // quotes and brackets, appends those and the form that follows `word`
    // to `out` and returns the bytes of `after` they stand for; else 0, and
    // nothing is appended. The particles are found in UTF-8 and in CP949
    // (EUC-KR), as a translation is written in either; a word is read by
    // its digits and Latin letters, and by its Hangul in UTF-8.
    static std::size_t choose(std::string_view word, std::string_view after, std::string& out);
};
