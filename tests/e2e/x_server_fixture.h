#pragma once

#include "e2e/virtual_display.h"

#include <gtest/gtest.h>

#include <memory>

// A test on a private X server of its own, started in SetUp(); the test is skipped when the X
// tools are missing. A fixture that sets up more calls SetUp() first and stops there when the
// test was skipped or failed.
class XServerFixture : public testing::Test
{
protected:
    void SetUp() override;

    std::unique_ptr<VirtualDisplay> m_display;
};
