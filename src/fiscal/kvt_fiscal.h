#pragma once
// The fiscal-printer routines shared by the sale screens, the day routines and the reports:
// the brand of the workstation's printer and the small Bematech helpers.

#include <QString>

// The brands of [CUPOM FISCAL] "Impressora Fiscal"; only the exact upper-case texts count.
enum class MarcaEcf { Nenhuma, Bematech, Daruma, DarumaFW, Elgin, Mecaf, Schalter, Quick };

MarcaEcf MarcaEcfDoTexto(const QString& texto);
// The brand set in the settings file of this workstation.
QString TextoImpressoraFiscal();
MarcaEcf MarcaEcfConfigurada();
// Opens the cash drawer through the printer of the brand: BEMATECH, QUICK and ELGIN have one;
// the other brands open nothing. The printer's answer is not used.
void AcionaGaveta(MarcaEcf marca);

// Return code of the last Bematech call of this module.
extern int gRetornoBematech;

bool EcfInstalada();
QString CodigoModeloEcf(const QString& modelo);
bool ImpressoraBematechLigada();
QString MensagemRetornoBematech(int codigo);
bool EcfBematechReducaoZPendente();
int IndiceAliquota(const QString& codigoFiscal);
