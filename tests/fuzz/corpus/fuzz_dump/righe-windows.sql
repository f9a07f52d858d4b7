CREATE TABLE `t` (
  `ID` int(11) NOT NULL,
  `N` varchar(10) DEFAULT 'a
b'
) ENGINE=InnoDB;
