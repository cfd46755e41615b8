/*
 * Each call advances the state modulo 2^32, then returns fifteen of its bits.
 */
#include "MsvcrtRandom.h"

int MsvcrtRandom::next() {
    m_state = m_state * 214013U + 2531011U;
    return static_cast<int>((m_state >> 16) & 0x7fffU);
}
