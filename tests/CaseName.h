#pragma once

#include <gtest/gtest.h>

#include <string>

// Names a parameterised test after the `name` of its case.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};
