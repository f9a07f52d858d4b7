-- Final view structure for view `titolic`
--

/*!50001 DROP VIEW IF EXISTS `titolic`*/;
/*!50001 SET @saved_cs_client          = @@character_set_client */;
/*!50001 SET @saved_cs_results         = @@character_set_results */;
/*!50001 SET @saved_col_connection     = @@collation_connection */;
/*!50001 SET character_set_client      = utf8mb3 */;
/*!50001 SET character_set_results     = utf8mb3 */;
/*!50001 SET collation_connection      = utf8mb3_general_ci */;
/*!50001 CREATE ALGORITHM=UNDEFINED */
/*!50013 DEFINER=`root`@`localhost` SQL SECURITY INVOKER */
/*!50001 VIEW `titolic` AS select `t`.`ID` AS `ID`,`t`.`IDVOLONTARIO` AS `IDVOLONTARIO`,`t`.`CODICE` AS `CODICE`,coalesce(`e`.`DESCRIZIONE`,'') AS `DESCRIZIONE`,`t`.`DATAESAME` AS `DATAESAME`,`t`.`LUOGO` AS `LUOGO`,`t`.`NMRATTESTATO` AS `NMRATTESTATO`,`t`.`SCADENZA` AS `SCADENZA`,'T' AS `TIP` from (`titoli` `t` left join `elenchi` `e` on(`e`.`TIPO` = 'A' and `e`.`CODICE` = `t`.`CODICE`)) union all select -`p`.`ID` AS `ID`,`p`.`IdVolontario` AS `IDVOLONTARIO`,`i`.`TITOLO` AS `CODICE`,`e`.`DESCRIZIONE` AS `DESCRIZIONE`,`i`.`DATA` AS `DATAESAME`,`i`.`LUOGO` AS `LUOGO`,`p`.`NMRATTESTATO` AS `NMRATTESTATO`,NULL AS `SCADENZA`,'C' AS `TIP` from ((`partecipanti` `p` join `incontri` `i` on(`i`.`ID` = `p`.`IDINCONTRI`)) join `elenchi` `e` on(`e`.`TIPO` = 'A' and `e`.`CODICE` = `i`.`TITOLO`)) where trim(`p`.`Risultato`) = 'IDONEO' and `i`.`TITOLO` <> '' and `p`.`IdVolontario` > 0 */;
/*!50001 SET character_set_client      = @saved_cs_client */;
/*!50001 SET character_set_results     = @saved_cs_results */;
/*!50001 SET collation_connection      = @saved_col_connection */;
