-- The database's own default character set: what is created or loaded without naming one
-- (a file read by LOAD DATA among them) is utf8mb4, whatever the server's default.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
