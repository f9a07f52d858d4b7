-- The database records its version: one row for each upgrade step applied to it, or a
-- single row for the version it was created at. Its highest VERSION is the version.
CREATE TABLE IF NOT EXISTS SchemaVersion (
  VERSION INT NOT NULL PRIMARY KEY,
  NAME VARCHAR(100) NOT NULL DEFAULT '',
  APPLIED DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
