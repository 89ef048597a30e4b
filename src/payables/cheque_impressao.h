#pragma once
// The station's own cheques drawn on the printer object in centimetres: the leaf of the register
// (single sheet or continuous form) at the positions of the company's cheque layout, with its
// office copy, and the continuous-form cheque at fixed positions.
//
// The amount in words must fit the first line of the leaf (14.3 cm): it is tried at the larger
// size, then at the smaller; it is never split. Words that fit neither are told before the job
// begins, so nothing comes out and the form is not moved.

#include "platform/currency.h"
#include "platform/printer.h"
#include "records/cConfiguracaoCheque.h"

#include <QDate>
#include <QString>
#include <functional>

namespace kvt::payables {

// The printed width (cm) of a text at a font size (points).
using LarguraTexto = std::function<double(const QString& texto, double pontos)>;
// The width the printer object gives, in its current font name.
LarguraTexto LarguraNaImpressora(kvt::print::Printer& p);

// The first line of the words: "( " + the words, then "*" while the line is narrower than the
// limit (the first comparison uses the words alone).
struct ExtensoAjustado {
    bool cabe = false;      // false: wider than the limit at both sizes
    double tamanho = 0;     // the font size chosen
    double largura = 0;     // the words' width at that size (the last measured when they fit neither)
    QString linha;
};
ExtensoAjustado AjustaExtenso(const QString& extenso, double tamanhoMaior, double tamanhoMenor,
                              const LarguraTexto& largura, double limite = 14.3);
// A run of "*" grown one at a time until its width reaches the limit.
QString LinhaAsteriscos(double tamanho, const LarguraTexto& largura, double limite);

// "Tamanho da String = " and the width (up to four decimals), title "Extenso muito longo!".
void AvisaExtensoLongo(double largura);

enum class TipoCheque { FolhaAvulsa = 1, FormularioContinuo = 2 };

// What the register screen shows of the cheque to print.
struct ChequeImpresso {
    QString extenso;          // the amount in words, as the screen shows it
    kvt::Currency valor;
    QString contaCodigo, contaNome;
    QString numero;
    QString favorecido;
    QString historico;
    QDate emissao;
    QDate vencimento;         // null: no "BOM P/"
    bool cruzado = false;
};

enum class ResultadoCheque { Impresso, ExtensoLongo, Falhou };

// The cheque (or its office copy) on the layout, ended as one job. The test history (a setting;
// empty never applies) shifts positions as the test leaves need. Words that fit neither size are
// told and nothing is printed; a failed job is left for the caller to tell (the printer's error).
ResultadoCheque ImprimeChequeLayout(kvt::print::Printer& p, const cConfiguracaoCheque& layout, const ChequeImpresso& cheque,
                         bool copia, TipoCheque tipo, const QString& historicoTeste,
                         const LarguraTexto& largura = {});

// A cheque of the continuous-form register at its fixed positions, ended as one job, as above.
struct ChequeFormularioImpresso {
    QString valorTexto;       // the amount as the screen shows it
    QString extenso;
    QString favorecido;
    QDate emissao;
};
ResultadoCheque ImprimeChequeFormularioContinuo(kvt::print::Printer& p, const ChequeFormularioImpresso& cheque,
                                     const QString& cidade, const LarguraTexto& largura = {});

// Tells a failed job (not one the user dropped by giving no PDF file).
void AvisaFalhaImpressao(const kvt::print::Printer& p);

// The print of an entry screen's cheque: its audit row (none for an office copy), the cheque drawn
// by `desenha` on the shared printer, a failed job told.
void ImprimeChequeNaImpressora(const QString& tela, bool audita,
                               const std::function<ResultadoCheque(kvt::print::Printer&)>& desenha);

// The settings of the issued cheques, section "CHEQUES" of the settings file.
QString HistoricoTesteCheque();                    // "Historico Teste"
QStringList UsuariosListaFuncionarios();           // "Usuarios Funcionarios": patterns, ";" between
QStringList ImpressorasChequeFormulario();         // "Impressoras Formulario": device names, ";" between
bool UsuarioAbreFuncionarios(const QString& nomeUsuario);

}  // namespace kvt::payables
