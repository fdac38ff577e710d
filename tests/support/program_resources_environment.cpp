// For test programs that read the program's resource tables through the window system's
// lookups: the tables are registered as module NULLHANDLE before the first test runs.
#include <gtest/gtest.h>

#include "resources/program_resources.h"

namespace {

class ProgramResourcesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { kelvo::RegisterProgramResources(); }
};

// Registered before main runs; gtest owns it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProgramResourcesEnvironment);

}  // namespace
