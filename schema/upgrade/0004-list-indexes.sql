-- Indexes that serve the lists at ten years of data: the services list in its own order
-- with the columns its search reads, the roster in its order, and the open lots of an
-- article. Dropped and added again, so that a second run changes nothing.
ALTER TABLE servizi DROP KEY IF EXISTS ix_servizi_data,
  ADD KEY ix_servizi_data (dataservizio, orariopartenza, ID, convenzione, cognomepz, nomepz, cognomecampanello);
ALTER TABLE Turni DROP KEY IF EXISTS ix_turni_data,
  ADD KEY ix_turni_data (DATA, MEZZO, ORAI, TIPO);
ALTER TABLE Movimenti ADD KEY IF NOT EXISTS ix_movimenti_aperti (IDF, QUANTITA, Q_USATA, SCADENZA);
