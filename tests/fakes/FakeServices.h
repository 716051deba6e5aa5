#pragma once

// Fakes of the platform services that need no window. Each records what it
// was asked and answers as the test sets it up.
