#pragma once

// The Python that GDB runs to record a run, made into the reader when it
// is built.
const char* gdbRecorderScript();
