#pragma once

// The game's own texts for the players. The Korean ones are CP949 bytes by
// default, as a Korean Windows console shows them, written as escapes so
// that no compiler's execution character set can change them; u8 literals
// keep their UTF-8 form just as fixed.

// How the game writes its Korean texts.
enum class TextEncoding { kCp949, kUtf8 };

// The Korean texts in one encoding; index 0 is player 1's, index 1 player 2's.
struct KoreanTexts {
    const char* handHeadings[2];
    const char* prompts[2];
    // "[선공:GamerN]:", the label of the player who attacks first.
    const char* firstLabels[2];
    // "[후공:GamerN]:", the label of the player who attacks second.
    const char* secondLabels[2];
    const char* invalidChoice;
};

namespace GameText {

inline constexpr char kPlayer1Label[] = "[player 1]";
inline constexpr char kPlayer2Label[] = "[player 2]";
inline constexpr char kPositions[] = "[1] [2] [3] [4] [5] [6]";
inline constexpr char kResultSeparator[] = " / ";

// 플레이어1의 6장의 카드 리스트 목록
inline constexpr char kPlayer1HandHeading[] =
    "\xc7\xc3\xb7\xb9\xc0\xcc\xbe\xee"
    "1\xc0\xc7 6\xc0\xe5\xc0\xc7 \xc4\xab\xb5\xe5 \xb8\xae\xbd\xba\xc6\xae \xb8\xf1\xb7\xcf";
// [player 1]은 한 장의 카드를 선택하세요
inline constexpr char kPlayer1Prompt[] =
    "[player 1]\xc0\xba \xc7\xd1 \xc0\xe5\xc0\xc7 \xc4\xab\xb5\xe5\xb8\xa6 "
    "\xbc\xb1\xc5\xc3\xc7\xcf\xbc\xbc\xbf\xe4";
// 플레이어2의 6장의 카드 리스트 목록
inline constexpr char kPlayer2HandHeading[] =
    "\xc7\xc3\xb7\xb9\xc0\xcc\xbe\xee"
    "2\xc0\xc7 6\xc0\xe5\xc0\xc7 \xc4\xab\xb5\xe5 \xb8\xae\xbd\xba\xc6\xae \xb8\xf1\xb7\xcf";
// [player 2]은 한 장의 카드를 선택하세요
inline constexpr char kPlayer2Prompt[] =
    "[player 2]\xc0\xba \xc7\xd1 \xc0\xe5\xc0\xc7 \xc4\xab\xb5\xe5\xb8\xa6 "
    "\xbc\xb1\xc5\xc3\xc7\xcf\xbc\xbc\xbf\xe4";
// [선공:Gamer1]:
inline constexpr char kGamer1First[] = "[\xbc\xb1\xb0\xf8:Gamer1]:";
// [후공:Gamer2]:
inline constexpr char kGamer2Second[] = "[\xc8\xc4\xb0\xf8:Gamer2]:";
// [선공:Gamer2]:
inline constexpr char kGamer2First[] = "[\xbc\xb1\xb0\xf8:Gamer2]:";
// [후공:Gamer1]:
inline constexpr char kGamer1Second[] = "[\xc8\xc4\xb0\xf8:Gamer1]:";
// 잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요.
inline constexpr char kInvalidChoice[] =
    "\xc0\xdf\xb8\xf8\xb5\xc8 \xc0\xd4\xb7\xc2\xc0\xd4\xb4\xcf\xb4\xd9. 1\xba\xce\xc5\xcd 6 "
    "\xbb\xe7\xc0\xcc\xc0\xc7 \xbc\xfd\xc0\xda\xb8\xa6 \xc0\xd4\xb7\xc2\xc7\xcf\xbc\xbc\xbf\xe4.";

// The same texts in UTF-8, for a terminal that reads UTF-8.
namespace Utf8 {

inline constexpr char kPlayer1HandHeading[] = u8"플레이어1의 6장의 카드 리스트 목록";
inline constexpr char kPlayer1Prompt[] = u8"[player 1]은 한 장의 카드를 선택하세요";
inline constexpr char kPlayer2HandHeading[] = u8"플레이어2의 6장의 카드 리스트 목록";
inline constexpr char kPlayer2Prompt[] = u8"[player 2]은 한 장의 카드를 선택하세요";
inline constexpr char kGamer1First[] = u8"[선공:Gamer1]:";
inline constexpr char kGamer2Second[] = u8"[후공:Gamer2]:";
inline constexpr char kGamer2First[] = u8"[선공:Gamer2]:";
inline constexpr char kGamer1Second[] = u8"[후공:Gamer1]:";
inline constexpr char kInvalidChoice[] = u8"잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요.";

}  // namespace Utf8

// The Korean texts in the encoding the game writes them in.
inline const KoreanTexts& korean(TextEncoding encoding) {
    static constexpr KoreanTexts kCp949{{kPlayer1HandHeading, kPlayer2HandHeading},
                                        {kPlayer1Prompt, kPlayer2Prompt},
                                        {kGamer1First, kGamer2First},
                                        {kGamer1Second, kGamer2Second},
                                        kInvalidChoice};
    static constexpr KoreanTexts kUtf8{{Utf8::kPlayer1HandHeading, Utf8::kPlayer2HandHeading},
                                       {Utf8::kPlayer1Prompt, Utf8::kPlayer2Prompt},
                                       {Utf8::kGamer1First, Utf8::kGamer2First},
                                       {Utf8::kGamer1Second, Utf8::kGamer2Second},
                                       Utf8::kInvalidChoice};
    return encoding == TextEncoding::kUtf8 ? kUtf8 : kCp949;
}

}  // namespace GameText
