// Keeps the libraries non-empty.
