// Anchors the game library so it links before any game code exists.
