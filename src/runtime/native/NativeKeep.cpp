// Keeps the native object library non-empty while no native service exists yet.
