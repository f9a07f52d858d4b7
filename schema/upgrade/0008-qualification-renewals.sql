-- The qualifications of a person by code and expiry: whether one was renewed (a later expiry
-- of the same code) is read from the index alone by the deadlines list. Dropped and added
-- again, so that a second run changes nothing.
ALTER TABLE Titoli DROP KEY IF EXISTS ix_titoli_rinnovi,
  ADD KEY ix_titoli_rinnovi (IDVOLONTARIO, CODICE, SCADENZA);
