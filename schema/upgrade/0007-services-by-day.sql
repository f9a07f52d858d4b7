-- The services list of every service, newest first, ordered by its day after a click on the
-- day's title: the day ascending, then the list's own order (time and key descending). Read
-- from this index a page costs what it shows; without it the server sorts every service.
-- Dropped and added again, so that a second run changes nothing.
ALTER TABLE servizi DROP KEY IF EXISTS ix_servizi_giorno,
  ADD KEY ix_servizi_giorno (dataservizio, orariopartenza DESC, ID DESC, convenzione);
