#pragma once

// The step-through page's HTML, with its stylesheet and script, made from
// the files in page/ at build time. The page's steps go between the two
// parts, as a JSON array.
struct StepPageText {
    static const char kBeforeData[];
    static const char kAfterData[];
};
