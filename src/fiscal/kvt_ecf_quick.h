#pragma once
// The wrappers of the QUICK printer's generic driver: each opens the driver, does one command and
// closes it again, and reports the driver's errors in the system's words.

#include "platform/currency.h"

#include <QDate>
#include <QString>

extern qint32 gHandleDriverQuick;   // -1 while no driver is started
extern QString gPortaEcfQuick;      // read once per run from [CUPOM FISCAL] "Porta ECF"

bool EcfQuickIniciaDriver();
bool EcfQuickEncerraDriver();
bool EcfQuickLimpaParametro();
bool EcfQuickAdicionaParametro(const QString& nome, const QString& valor, int tipo);
bool EcfQuickExecutaComando(const QString& comando);
int EcfQuickObtemCodigoErro();
QString EcfQuickObtemRetornos();

bool EcfQuickAbreCupomFiscal(const QString& nome, const QString& endereco, const QString& identificacao);
bool EcfQuickVendeItem(bool aliquotaIcms, int codAliquota, int codDepartamento, const QString& codProduto,
                       const QString& nomeDepartamento, const QString& nomeProduto, kvt::Currency percentual,
                       kvt::Currency preco, kvt::Currency quantidade, const QString& unidade);
bool EcfQuickAcresceItemFiscal(int numItem, bool cancelar, kvt::Currency acrescimo, kvt::Currency desconto);
bool EcfQuickCancelaItemFiscal(int numItem);
bool EcfQuickAcresceSubTotal(bool cancelar, kvt::Currency acrescimo, kvt::Currency desconto);
bool EcfQuickPagaCupom(int codMeio, const QString& nomeMeio, const QString& textoAdicional, kvt::Currency valor);
bool EcfQuickEncerraDocumento(const QString& operador, const QString& textoPromocional);
bool EcfQuickCancelaCupom();
bool EcfQuickImprimeTexto(const QString& texto);
bool EcfQuickDefineGerencial(const QString& nome);
bool EcfQuickAbreGerencial(const QString& nome);
bool EcfQuickDefineMeioPagamento(const QString& nome, const QString& descricao, bool permiteVinculado);
bool EcfQuickLeMeioPagamento(const QString& nome);
bool EcfQuickLeituraX();
bool EcfQuickReducaoZ();
bool EcfQuickAcertaHorarioVerao();
bool EcfQuickEmiteMemoriaFiscal(const QDate& dataInicial, const QDate& dataFinal, const QString& destino,
                                bool simplificada);
bool EcfQuickAbreGaveta();
QString EcfQuickBuscaData();
QString EcfQuickBuscaHora();
QString EcfQuickLeRegistrador(const QString& registrador, const QString& tipo = QString(), int codigoTipo = 0);
bool EcfQuickSemPapel();
bool EcfQuickReducaoZPendente();
QDate EcfQuickDataReducaoZ();
bool EcfQuickSetaArquivoLog();
QString EcfQuickObtemNomeLog();

// The QUICK printer's Ato COTEPE 17/04 files for a range of days (the sale screens' Ctrl+C in the
// operator's code): asks the first and last day and a number of days added to each register
// date; each day's file is "C:\Vb5\Kvt\Data\DT3202." + day code + ".TXT", copied from the
// generator's LEITURAMFD.FMT.
void GeraCat52DataRegis();
