#pragma once

// Registers the nibs of the base views: "NetworkProblemView" and
// "CustomEmptyView". The views register them themselves on first use when
// nobody has, so calling this at start-up is optional.
void registerBaseViewNibs();
