#pragma once

// The game's own texts for the players. The Korean ones are CP949 bytes,
// written as escapes so that no compiler's execution character set can
// change them.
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

}  // namespace GameText
