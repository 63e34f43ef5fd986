#pragma once

namespace zeldump {

// The shortest text that reads back as exactly the same value, laid out as
// std::to_chars(first, last, value) lays it out: plain decimals or
// d.ddde±XX, whichever is shorter (plain on a tie). The values must be
// finite. At most 25 characters (double) or 16 (float). Returns the end.
char* PutShortest(char* out, double value);
char* PutShortest(char* out, float value);

} // namespace zeldump
