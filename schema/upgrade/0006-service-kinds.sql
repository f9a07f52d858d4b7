-- The kinds of service already used, offered by the booking form: read one index entry per
-- kind and agreement instead of every service of ten years. Dropped and added again, so
-- that a second run changes nothing.
ALTER TABLE servizi DROP KEY IF EXISTS ix_servizi_tipi,
  ADD KEY ix_servizi_tipi (convenzione, servizio);
