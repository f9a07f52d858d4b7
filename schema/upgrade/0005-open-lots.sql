-- The open lots of the stock: a column computed by the server that tells an open lot from
-- one used up, and the indexes that read the open lots alone (by article for the stock
-- list, by expiry for the notice). Dropped and added again, so that a second run changes
-- nothing.
ALTER TABLE Movimenti ADD COLUMN IF NOT EXISTS APERTO TINYINT AS (QUANTITA > Q_USATA) VIRTUAL AFTER DATA;
ALTER TABLE Movimenti DROP KEY IF EXISTS ix_movimenti_aperti,
  ADD KEY ix_movimenti_aperti (IDF, APERTO, SCADENZA, QUANTITA, Q_USATA);
ALTER TABLE Movimenti DROP KEY IF EXISTS ix_movimenti_scadenza_aperti,
  ADD KEY ix_movimenti_scadenza_aperti (APERTO, SCADENZA);
