#pragma once
// Placeholder; the sandbox server is built here.
