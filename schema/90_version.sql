-- The version of the schema these files create: the number of the last step in
-- schema/upgrade/. A database created from them is recorded at that version at once; an
-- older one is brought up by the steps after its own version (see schema/upgrade/README).
CREATE TABLE SchemaVersion (
  VERSION INT NOT NULL PRIMARY KEY,
  NAME VARCHAR(100) NOT NULL DEFAULT '',
  APPLIED DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO SchemaVersion(VERSION, NAME) VALUES (8, 'created whole');
